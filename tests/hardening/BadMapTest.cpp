// A map whose numbers are far beyond what the game can use: levels, life, camera limits for the
// fireflies, a tiled piece, and sheet names leaving the resource tree. It loads quickly, its
// counts cut down to their limits.
#include "support/TempFolder.h"
#include "world/WorldFixtures.h"

#include "shell/AppDelegate.h"
#include "core/GameGlobals.h"
#include "ui/Inventory.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/TiledSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

USING_NS_CC;
using namespace world_test;

namespace {

// How many of a category's first `within` indexes she owns.
int owned(StackableItem category, int within) {
    int count = 0;
    for (int i = 0; i < within; ++i)
        count += Inventory::getItemCount(category, i) > 0 ? 1 : 0;
    return count;
}

class BadMapTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        GameMap::applyMapStartData = true;
    }
    void TearDown() override {
        if (map) {
            map->unload();
            map->release();
        }
        GameMap::applyMapStartData = true;
        WorldTest::TearDown();
    }
    TempFolder folder;
    GameMap* map = nullptr;
};

TEST_F(BadMapTest, HugeCountsAreCutToTheGamesLimits) {
    ValueMap limits{{"Type", Value("Scalable")},  {"EditorName", Value("camera_limits")}, {"ID", Value(1)},
                    {"Position", Value("{0,0}")}, {"SpriteSize", Value("{-1000000,-1000000}")}};
    ValueMap room{{"RoomID", Value(0)},
                  {"BGM", Value(ValueMap{{"BackgroundMusicVolume", Value(std::nan(""))}})},
                  {"Objects", Value(ValueMap{{"Object_0", Value(limits)}})},
                  {"Others", Value(ValueMap{{"Lucioles", Value(true)}})}};
    ValueMap data{{"Metadata", Value(ValueMap{{"MapName", Value("bad")}})},
                  {"BGM", Value(ValueMap{{"BackgroundMusicVolume", Value(2.3e20)}})},
                  {"NeededTilesSpriteSheets", Value(ValueVector{Value("../../etc/passwd"), Value("house")})},
                  {"NeededDecosSpriteSheets", Value(ValueVector{Value("/etc/house")})},
                  {"Rooms", Value(ValueMap{{"Room_0", Value(room)}})},
                  {"Player", Value(ValueMap{{"RoomID", Value(0)},
                                            {"Life", Value(1e10)},
                                            {"ClothLvl", Value(2e9)},
                                            {"RingLvl", Value(2e9)},
                                            {"SwordLvl", Value("99999999999")}})}};
    const std::string path = folder.path() + "bad.plist";
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(data, path));
    map = GameMap::create(path);
    ASSERT_NE(map, nullptr);
    map->retain();
    EXPECT_EQ(map->neededSheets, (std::vector<std::string>{"house_bloc", "house_blocuni", "house_rope"}));
    EXPECT_EQ(map->startLife, kMaxHeartContainers);
    // Volumes are fractions of full: a huge one is full, a NaN silent.
    EXPECT_EQ(map->musicVolume, 1.0f);
    ASSERT_EQ(map->rooms.size(), 1u);
    EXPECT_EQ(map->rooms[0]->musicVolume, 0.0f);
    // Levels up to their tables: tunics 1..3, rings 0..1, swords 1..2 on top of the first ones.
    EXPECT_EQ(owned(ItemTunic, 8), 4);
    EXPECT_EQ(owned(ItemRing, 8), 2);
    EXPECT_EQ(owned(ItemSword, 8), 3);

    map->enterRoom(0);
    ASSERT_NE(map->currentRoom, nullptr);
    const auto& all = GameObject::allObjects;
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](GameObject* o) { return o->getName() == "LucioleDeco"; }),
              64 * 64);
}

TEST_F(BadMapTest, ATiledPieceKeepsToItsTileLimit) {
    addFrames({"piece_0000.png", "piece_0001.png"});
    const ValueMap data{{"TiledSize", Value("{1024,1024}")},
                        {"TileSize", Value("{12,12}")},
                        {"TiledTileName", Value("piece")},
                        {"TilesIDs", Value("1")},
                        {"NewMethod", Value(true)}};
    TiledSprite* piece = TiledSprite::create(data);
    ASSERT_NE(piece, nullptr);
    // Full width, rows cut to fit: the last row is there, the one after it is not.
    const int rows = TiledSprite::kMaxTilesPerPiece / 1024;
    EXPECT_NE(piece->getTileSprite(1023, rows - 1), nullptr);
    EXPECT_EQ(piece->getTileSprite(0, rows), nullptr);
    EXPECT_LE(piece->getChildrenCount(), ssize_t(TiledSprite::kMaxTilesPerPiece));
}

} // namespace
