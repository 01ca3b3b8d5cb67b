// Tile grids: frame names, the two id encodings, fractional and oversized sizes, the repeated
// tiles of the one-way and orb blocks.
#include "world/TiledSprite.h"
#include "WorldFixtures.h"
#include "world/TiledStandardSprite.h"

#include <gtest/gtest.h>

// Checks grids of tiles built from level data or from one named frame, and the repeated-tile
// sprites of animated blocks. Tests that look at pictures first register frames or an animation in
// the caches, because creation finds them there by name. The piece is then read back through its
// cells, positions, sizes and child counts.
USING_NS_CC;
using namespace world_test;

namespace {

class Tiles : public WorldTest {
protected:
    // The frame a cell shows, "" for an empty cell.
    static std::string frameOf(TiledSprite* piece, int c, int r) {
        Sprite* s = piece->getTileSprite(c, r);
        if (!s) return "";
        for (const char* name :
             {"t_0000.png", "t_0001.png", "t_0002.png", "t_0003.png", "t_0004.png", "t_0012.png"})
            if (s->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(name))) return name;
        // A sprite showing a frame outside the list gives "?", so it cannot pass for an empty
        // cell.
        return "?";
    }
    ValueMap piece(const std::string& size, const std::string& ids, bool numeric) {
        ValueMap data;
        data["TiledSize"] = size;
        data["TileSize"] = "{12,12}";
        data["SpriteSize"] = "{24,24}";
        data["TiledTileName"] = "t";
        data["TilesIDs"] = ids;
        // The key is added just for the numeric form; leaving it out selects the encoding with one
        // character per id.
        if (numeric) data["NewMethod"] = true;
        return data;
    }
};

} // namespace

TEST_F(Tiles, TileSuffixesArePaddedToFourDigits) {
    auto* piece = TiledSprite::createWithFrame("x", Size(1, 1), Size(12, 12));
    TiledSprite* numbered = TiledSprite::create(ValueMap{});
    struct Case {
        int id;
        const char* suffix;
    } cases[] = {{0, "_0000.png"},   {7, "_0007.png"},    {42, "_0042.png"},
                 {999, "_0999.png"}, {1234, "_1234.png"}, {12345, "_12345.png"}};
    for (const auto& c : cases)
        EXPECT_EQ(numbered->getTileSuffix(c.id), c.suffix) << c.id;
    EXPECT_EQ(piece->getTileSuffix(5), ".png"); // a single-frame piece
}

// Ids run up one column before the next, so the second lands in (0,1) and the third in (1,0).
// Where the list runs out, the numeric form shows t_0000 and the character form leaves the cell
// empty. An id without a tile still uses up its cell: after 9999, the 12 lands in (1,1).
TEST_F(Tiles, BothIdEncodingsFillColumnsFromTheBottom) {
    addFrames({"t_0000.png", "t_0001.png", "t_0002.png", "t_0003.png", "t_0004.png", "t_0012.png"});
    struct Case {
        const char* ids;
        bool numeric;
        std::vector<std::string> cells; // (0,0), (0,1), (1,0), (1,1)
    } cases[] = {
        {"1-2-3-4-", true, {"t_0001.png", "t_0002.png", "t_0003.png", "t_0004.png"}},
        {"1-2", true, {"t_0001.png", "t_0002.png", "t_0000.png", "t_0000.png"}},
        {"3-3-9999-12", true, {"t_0003.png", "t_0003.png", "", "t_0012.png"}},
        {"\x01\x02~|", false, {"t_0001.png", "t_0002.png", "", ""}}, // "|" is 13: no such frame
        {"\x01", false, {"t_0001.png", "", "", ""}},
    };
    for (const auto& c : cases) {
        TiledSprite* p = TiledSprite::create(piece("{2,2}", c.ids, c.numeric));
        ASSERT_NE(p, nullptr);
        std::vector<std::string> got = {frameOf(p, 0, 0), frameOf(p, 0, 1), frameOf(p, 1, 0),
                                        frameOf(p, 1, 1)};
        EXPECT_EQ(got, c.cells) << c.ids;
        EXPECT_EQ(p->getContentSize(), Size(24, 24));
    }
    TiledSprite* p = TiledSprite::create(piece("{2,2}", "1-2-3-4", true));
    // The anchor is the lower-left corner, so column 1, row 1 sits at 1 x 12 on both axes.
    EXPECT_EQ(p->getTileSprite(1, 1)->getPosition(), Vec2(12, 12));
    EXPECT_EQ(p->getTileSprite(1, 1)->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(Tiles, FractionalAndOversizedSizesStayInsideTheGrid) {
    addFrames({"t_0001.png", "eden.png"});
    // Sizes are cut down to whole cells, 2.5 to 2 and 1.7 to 1, so two of the six ids are used and
    // the rest are ignored.
    TiledSprite* p = TiledSprite::create(piece("{2.5,1.7}", "1-1-1-1-1-1", true));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getGridSize(), Size(2, 1));
    EXPECT_EQ(p->getChildrenCount(), 2);
    // Negative and absurd sizes make no cells and a bounded grid.
    EXPECT_EQ(TiledSprite::create(piece("{-3,2}", "1", true))->getGridSize(), Size::ZERO);
    EXPECT_EQ(TiledSprite::tileCount(1e9f), TiledSprite::kMaxTilesPerAxis);
    TiledSprite* strip = TiledSprite::createWithFrame("eden", Size(3.9f, 1), Size::ZERO);
    EXPECT_EQ(strip->getChildrenCount(), 3);
    EXPECT_EQ(strip->getTileSize(), Size(12, 12)); // taken from the frame
    EXPECT_EQ(strip->getContentSize(), Size::ZERO);
    // Cells outside the grid take no sprite.
    Sprite* extra = Sprite::create();
    // The grid is 3 x 1, so column 3 and row 1 are each one past the end.
    strip->setTileSprite(3, 0, extra);
    strip->setTileSprite(0, 1, extra);
    EXPECT_EQ(extra->getParent(), nullptr);
}

TEST_F(Tiles, EditingResizesAndRefills) {
    addFrames({"t_0001.png", "t_0002.png"});
    TiledSprite* p = TiledSprite::create(piece("{1,1}", "1", true));
    // Growing keeps the id already at (0,0) and gives the new cells the second argument, 2.
    p->resizeTiles(Size(2, 2), 2);
    EXPECT_EQ(p->getGridSize(), Size(2, 2));
    EXPECT_EQ(frameOf(p, 0, 0), "t_0001.png");
    EXPECT_EQ(frameOf(p, 1, 1), "t_0002.png");
    EXPECT_EQ(p->getContentSize(), Size(24, 24));
    p->resizeTiles(Size(1, 1), 2);
    EXPECT_EQ(p->getChildrenCount(), 1);
    // Each inner list is a column from the bottom up, so three lists of two make a 3 x 2 grid; -1
    // leaves a cell empty.
    p->setTileIds({{2, 2}, {-1, 1}, {1, 1}});
    EXPECT_EQ(p->getGridSize(), Size(3, 2));
    EXPECT_EQ(frameOf(p, 1, 0), "");
    p->fillTiles(-1);
    EXPECT_EQ(p->getChildrenCount(), 0);
    EXPECT_FALSE(p->acceptsTileName("u"));
    EXPECT_TRUE(p->acceptsTileName("t"));
}

TEST_F(Tiles, StandardTilesFillFromTheLowerLeftAndAnimate) {
    addAnimation("bloc_up", 4, 16, 16);
    auto* p = TiledStandardSprite::create(Size(3, 1), "bloc_up", true, true, 0.06f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getContentSize(), Size(48, 16));
    ASSERT_EQ(p->getTiles().size(), 3u);
    // Positions here are tile centres, unlike the corners of the id-based grids: 8 is half of 16,
    // and the third tile is at 2 x 16 + 8 = 40.
    EXPECT_EQ(p->getTiles()[0]->getPosition(), Vec2(8, 8));
    EXPECT_EQ(p->getTiles()[2]->getPosition(), Vec2(40, 8));
    EXPECT_EQ(p->getTiles()[1]->getNumberOfRunningActions(), 1);
    p->startTileAnimation(0, false, 0); // auto-playing: nothing more
    EXPECT_EQ(p->getTiles()[0]->getNumberOfRunningActions(), 1);

    auto* square = TiledStandardSprite::create(Size(2, 2), "bloc_up", true, false, 0.1f);
    EXPECT_EQ(square->getTiles()[1]->getPosition(), Vec2(8, 24)); // column 0, row 1
    EXPECT_EQ(square->getTiles()[2]->getPosition(), Vec2(24, 8));
    // Tiles and animation frames both number four, 0 to 3, so 4 is refused and nothing starts,
    // whereas -1 below is accepted and starts every tile.
    square->startTileAnimation(0, false, 4); // out of range
    for (Sprite* t : square->getTiles())
        EXPECT_EQ(t->getNumberOfRunningActions(), 0);
    square->startTileAnimation(0.5f, true, -1);
    for (Sprite* t : square->getTiles())
        EXPECT_EQ(t->getNumberOfRunningActions(), 1);
}
