// What the drawing may skip of a texture: its visible rectangle and its fully opaque rows, measured
// from the pixels, measured again when the pixels change, unknown for a render texture's target.
#include "cocos2d.h"
#include "renderer/TextureCoverage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

USING_NS_CC;

namespace {

// A texture from rows of alpha digits: '0' clear, '5' half, '9' opaque.
Texture2D* textureOf(const std::vector<std::string>& rows) {
    const int width = int(rows[0].size()), height = int(rows.size());
    std::vector<unsigned char> pixels;
    for (const std::string& row : rows)
        for (char c : row) {
            const unsigned char alpha = c == '9' ? 255 : c == '5' ? 128 : 0;
            pixels.insert(pixels.end(), {200, 100, 50, alpha});
        }
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), width, height);
    texture->autorelease();
    return texture;
}

TEST(TextureCoverageTest, VisibleRectangleAndLongestOpaqueRun) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int left, top, right, bottom, opaqueTop, opaqueBottom;
    } cases[] = {
        {"all clear", {"000", "000"}, 0, 0, 0, 0, 0, 0},
        {"all opaque", {"999", "999"}, 0, 0, 3, 2, 0, 2},
        {"clear top, opaque bottom", {"000", "050", "999", "999"}, 0, 1, 3, 4, 2, 4},
        {"the longer of two opaque runs", {"999", "959", "999", "999", "000"}, 0, 0, 3, 4, 2, 4},
        {"a clear texel breaks a row", {"909", "999"}, 0, 0, 3, 2, 1, 2},
        {"one visible texel", {"0000", "0050", "0000"}, 2, 1, 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const TextureCoverage coverage = TextureCoverage::of(textureOf(c.rows));
        EXPECT_TRUE(coverage.known) << c.what;
        EXPECT_EQ(coverage.visibleLeft, c.left) << c.what;
        EXPECT_EQ(coverage.visibleTop, c.top) << c.what;
        EXPECT_EQ(coverage.visibleRight, c.right) << c.what;
        EXPECT_EQ(coverage.visibleBottom, c.bottom) << c.what;
        EXPECT_EQ(coverage.opaqueTop, c.opaqueTop) << c.what;
        EXPECT_EQ(coverage.opaqueBottom, c.opaqueBottom) << c.what;
    }
    AutoreleasePool::getInstance()->clear();
}

TEST(TextureCoverageTest, RectangleIsOpaqueOnlyWhenEveryTexelIs) {
    // Two frames of a sheet: an opaque 2 x 2 one at (0, 0), one with a half texel at (3, 1).
    Texture2D* sheet = textureOf({"99000", "99099", "00095"});
    struct Case {
        const char* what;
        int left, top, right, bottom;
        bool opaque;
    } cases[] = {
        {"opaque frame", 0, 0, 2, 2, true},
        {"one row of it", 0, 1, 2, 2, true},
        {"with the clear gap beside it", 0, 0, 3, 2, false},
        {"frame with a half texel", 3, 1, 5, 3, false},
        {"past the texture", 3, 1, 6, 2, false},
        {"empty", 1, 1, 1, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureCoverage::isOpaque(sheet, c.left, c.top, c.right, c.bottom), c.opaque) << c.what;
    // Asked again after the pixels change: measured again.
    const unsigned char clear[2 * 2 * 4] = {};
    sheet->initWithData(clear, 2, 2);
    EXPECT_FALSE(TextureCoverage::isOpaque(sheet, 0, 0, 2, 2));
    AutoreleasePool::getInstance()->clear();
}

// A picture of 256 x 256 texels is cut in bands of 8 rows: the top one clear but for a small block,
// the second clear and the third opaque yet each a texel from the other, the rest opaque.
TEST(TextureCoverageTest, RegionsKeepAMarginAndLeaveClearPartsOut) {
    std::vector<std::string> rows(256, std::string(256, '9'));
    for (int y = 0; y < 16; ++y)
        rows[size_t(y)] = std::string(256, '0');
    rows[3].replace(100, 4, "5555");
    rows[4].replace(100, 4, "9999");
    const auto regions = TextureCoverage::regions(textureOf(rows));
    ASSERT_NE(regions, nullptr);
    const std::vector<std::vector<int>> expected = {
        {99, 0, 105, 8, 0},    // the block and a texel around it, blended
        {0, 8, 256, 24, 0},    // where clear meets opaque, a band each side blended
        {0, 24, 256, 256, 1},  // the opaque bands joined
    };
    ASSERT_EQ(regions->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TexelRegion& r = (*regions)[i];
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom, r.opaque}), expected[i]) << "region " << i;
    }
    // A small picture: bands of one row, runs of one texel.
    const auto small = TextureCoverage::regions(textureOf({"0000", "0990", "0990", "9999", "9999", "9999"}));
    ASSERT_NE(small, nullptr);
    ASSERT_FALSE(small->empty());
    EXPECT_TRUE(small->back().opaque) << "its opaque bottom rows";
    EXPECT_TRUE(TextureCoverage::regions(textureOf({"0000", "0000"}))->empty()) << "clear all over";
    AutoreleasePool::getInstance()->clear();
}

TEST(TextureCoverageTest, PlainWhiteOnlyWhenEveryChannelOfEveryTexelIsFull) {
    const auto made = [](std::vector<unsigned char> texels, int width, int height) {
        auto* texture = new Texture2D();
        texture->initWithData(texels.data(), width, height);
        texture->autorelease();
        return texture;
    };
    std::vector<unsigned char> white(3 * 2 * 4, 255);
    EXPECT_TRUE(TextureCoverage::isPlainWhite(made(white, 3, 2)));
    EXPECT_TRUE(TextureCoverage::isPlainWhite(made({255, 255, 255, 255}, 1, 1)));
    for (size_t channel : {size_t(0), size_t(2), size_t(3), white.size() - 1}) {
        std::vector<unsigned char> texels = white;
        texels[channel] = 254;
        EXPECT_FALSE(TextureCoverage::isPlainWhite(made(texels, 3, 2))) << "channel " << channel;
    }
    EXPECT_FALSE(TextureCoverage::isPlainWhite(nullptr));
    AutoreleasePool::getInstance()->clear();
}

TEST(TextureCoverageTest, NewPixelsAreMeasuredAgain) {
    Texture2D* texture = textureOf({"00", "00"});
    EXPECT_EQ(TextureCoverage::of(texture).visibleRight, 0);
    const unsigned char opaque[2 * 2 * 4] = {1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255};
    texture->initWithData(opaque, 2, 2);
    const TextureCoverage again = TextureCoverage::of(texture);
    EXPECT_EQ(again.visibleRight, 2);
    EXPECT_EQ(again.opaqueBottom, 2);
    EXPECT_FALSE(TextureCoverage::isPlainWhite(texture));
    const std::vector<unsigned char> white(2 * 2 * 4, 255);
    texture->initWithData(white.data(), 2, 2);
    EXPECT_TRUE(TextureCoverage::isPlainWhite(texture));
    AutoreleasePool::getInstance()->clear();
}

TEST(TextureCoverageTest, RenderTextureTargetIsNeverMeasured) {
    // Its kept pixels are clear, yet OpenGL draws what it shows.
    RenderTexture* target = RenderTexture::create(4, 4);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(TextureCoverage::of(target->getSprite()->getTexture()).known);
    EXPECT_FALSE(TextureCoverage::isPlainWhite(target->getSprite()->getTexture()));
    AutoreleasePool::getInstance()->clear();
}

} // namespace
