// Which pixels count as covered by later opaque quads: only those whose centres a quad holds by a
// clear margin, and what of a box is left once covered rows and columns at its sides go.
#include "renderer/CoveredPixels.h"

#include <gtest/gtest.h>

#include <limits>

using namespace cocos2d;

namespace {

TEST(CoveredPixelsTest, OnlyCentresClearlyInsideAQuadAreCovered) {
    struct Case {
        const char* what;
        float left, right;
        int first, end; // the covered columns [first, end)
    } cases[] = {
        {"whole pixels", 2.0f, 5.0f, 2, 5},
        {"edges past the centres", 1.4f, 5.6f, 1, 6},
        {"edges just short of the centres", 1.6f, 5.4f, 2, 5},
        // A centre on an edge may be drawn or not, as rounding falls: never counted.
        {"edges on the centres", 1.5f, 5.5f, 2, 5},
        {"edges a hair past the centres", 1.49f, 5.51f, 2, 5},
        {"edges well past the centres", 1.45f, 5.55f, 1, 6},
        {"narrower than a pixel", 2.1f, 2.9f, 2, 3},
        {"holding no centre", 2.6f, 3.4f, 0, 0},
        {"cut to the target", -10.0f, 100.0f, 0, 64 + 6},
    };
    for (const Case& c : cases) {
        CoveredPixels covered;
        covered.reset(64 + 6, 3); // across a word's end
        covered.addRect(c.left, 0.0f, c.right, 3.0f);
        for (int x = 0; x < covered.width(); ++x)
            EXPECT_EQ(covered.isCovered(x, 1), x >= c.first && x < c.end) << c.what << ", column " << x;
    }
}

TEST(CoveredPixelsTest, UncoveredBoxLosesFullyCoveredRowsAndColumnsAtItsSides) {
    // 8 x 6: rows 0-1 covered all across, a wall over columns 6-7, one pixel at (3, 4).
    CoveredPixels covered;
    covered.reset(8, 6);
    covered.addRect(0.0f, 0.0f, 8.0f, 2.0f);
    covered.addRect(6.0f, 0.0f, 8.0f, 6.0f);
    covered.addRect(3.0f, 4.0f, 4.0f, 5.0f);
    struct Case {
        const char* what;
        PixelBox box, expected;
    } cases[] = {
        {"whole target", {0, 0, 8, 6}, {0, 2, 6, 6}},
        {"larger than the target", {-5, -5, 20, 20}, {0, 2, 6, 6}},
        {"a single covered pixel inside stays", {2, 3, 5, 6}, {2, 3, 5, 6}},
        {"all covered", {6, 0, 8, 6}, {}},
        {"the single pixel alone", {3, 4, 4, 5}, {}},
        {"outside", {10, 10, 12, 12}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(covered.uncovered(c.box), c.expected) << c.what;
    EXPECT_FALSE(covered.coversAll());
    covered.addRect(0.0f, 0.0f, 8.0f, 6.0f);
    EXPECT_TRUE(covered.coversAll());
    covered.reset(8, 6);
    EXPECT_FALSE(covered.isCovered(0, 0)) << "reset starts empty";
}

// A board over nearly all of the target, margins round it (the pause's still under its board): the
// boxes hold every uncovered pixel, none of them overlaps another, and they leave out the board.
TEST(CoveredPixelsTest, BandsGoRoundACoveredCore) {
    struct Case {
        const char* what;
        float left, bottom, right, top; // the board
        size_t boxes;
    } cases[] = {
        {"margins all round", 12.0f, 12.0f, 308.0f, 168.0f, 4},
        {"flush with the left and the bottom", 0.0f, 0.0f, 300.0f, 160.0f, 2},
        {"a board across, margins above and below", 0.0f, 20.0f, 320.0f, 150.0f, 2},
        {"too small a board: the band stays whole", 100.0f, 60.0f, 180.0f, 100.0f, 1},
    };
    for (const Case& c : cases) {
        CoveredPixels covered;
        covered.reset(320, 180);
        covered.addRect(c.left, c.bottom, c.right, c.top);
        covered.addRect(20.0f, 170.0f, 22.0f, 172.0f); // a speck in the margin changes nothing
        const std::vector<PixelBox> boxes = covered.uncoveredBands({0, 0, 320, 180}, 3, 8);
        EXPECT_EQ(boxes.size(), c.boxes) << c.what;
        long long drawn = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                int holding = 0;
                for (const PixelBox& box : boxes)
                    holding += x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
                EXPECT_LE(holding, 1) << c.what << " at " << x << ", " << y;
                if (!covered.isCovered(x, y)) {
                    EXPECT_EQ(holding, 1) << c.what << " at " << x << ", " << y;
                }
                drawn += holding;
            }
        const long long board = static_cast<long long>(c.right - c.left) * static_cast<long long>(c.top - c.bottom);
        if (c.boxes > 1) {
            EXPECT_LT(drawn, 320 * 180 - board + 320 * 4) << c.what;
        }
    }
}

TEST(CoveredPixelsTest, EmptyOrBrokenRectanglesCoverNothing) {
    CoveredPixels covered;
    covered.reset(4, 4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    covered.addRect(3.0f, 0.0f, 1.0f, 4.0f); // turned round
    covered.addRect(nan, 0.0f, 4.0f, 4.0f);
    covered.addRect(0.0f, 0.0f, 4.0f, nan);
    EXPECT_EQ(covered.uncovered({0, 0, 4, 4}), (PixelBox{0, 0, 4, 4}));
}

} // namespace
