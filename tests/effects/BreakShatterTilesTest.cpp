// The shatter effect: jittered tiles that fly apart from the middle column, drag and gravity per
// update, and the whole picture back at the end.
#include "engine/DrawingFixtures.h"

#include "effects/BreakShatterTiles.h"
#include "core/GameRandom.h"

#include <gtest/gtest.h>

#include <vector>

USING_NS_CC;

namespace {

class BreakShatterTilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->setRenderer(&renderer);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->runFrames(2, kFrame); // the scene enters
        node = NodeGrid::create();
        scene->addChild(node);
    }
    void TearDown() override {
        GameRandom::clearScript();
        drawing_test::resetEngine();
    }

    TiledGrid3D* grid() const { return dynamic_cast<TiledGrid3D*>(node->getGrid()); }
    Vec2 shift(int i, int j) const {
        const Quad3 now = grid()->getTile(Vec2(static_cast<float>(i), static_cast<float>(j)));
        const Quad3 whole = grid()->getOriginalTile(Vec2(static_cast<float>(i), static_cast<float>(j)));
        return Vec2(now.bl.x - whole.bl.x, now.bl.y - whole.bl.y);
    }

    static constexpr float kFrame = 1.0f / 64;
    Renderer renderer;
    Scene* scene = nullptr;
    NodeGrid* node = nullptr;
};

TEST_F(BreakShatterTilesTest, TilesJumpApartFromTheMiddleThenComeBackWhole) {
    // Every draw 0: corners jitter by -5, speed 0.5, vy 1; the middle column's draw is even, so
    // it goes left too. 16 x 10 tiles, 10 draws each, one more for each of the middle column's.
    GameRandom::script(std::vector<int>(16 * 10 * 10 + 10, 0));
    node->runAction(BreakShatterTiles::create(0.5f, Size(16, 10)));
    ASSERT_NE(grid(), nullptr);
    Director::getInstance()->runFrames(1, kFrame);
    EXPECT_EQ(shift(3, 4), Vec2(-5, -5)) << "jittered, not moved yet";
    EXPECT_EQ(shift(15, 9), Vec2(-5, -5));

    // One update of 1/32 of the action: vx = 0.5 x (1 - 2 / 32), vy = 1 - 10 / 32.
    Director::getInstance()->runFrames(1, kFrame);
    const float vx = 0.5f * (1.0f - 2.0f / 32.0f);
    const float vy = 1.0f - 10.0f / 32.0f;
    const struct {
        int column;
        float dx;
    } cases[] = {{0, -vx}, {7, -vx}, {8, -vx}, {9, vx}, {15, vx}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(shift(c.column, 2).x, -5 + c.dx) << "column " << c.column;
        EXPECT_FLOAT_EQ(shift(c.column, 2).y, -5 + vy) << "column " << c.column;
    }

    // Gravity wins: by the end of the action the tiles fall; then all are whole again.
    Director::getInstance()->runFrames(28, kFrame);
    EXPECT_LT(shift(0, 0).y, -5.0f);
    EXPECT_LT(shift(0, 0).x, -5.0f);
    Director::getInstance()->runFrames(4, kFrame);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 10; ++j)
            ASSERT_EQ(shift(i, j), Vec2::ZERO) << i << ", " << j;
}

TEST_F(BreakShatterTilesTest, CloneReverseAndEmptyGrids) {
    BreakShatterTiles* action = BreakShatterTiles::create(0.7f, Size(16, 10));
    BreakShatterTiles* copy = action->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.7f);
    EXPECT_EQ(copy->getGridSize().width, 16);
    EXPECT_EQ(copy->getGridSize().height, 10);
    EXPECT_NE(dynamic_cast<ReverseTime*>(action->reverse()), nullptr);
    EXPECT_EQ(BreakShatterTiles::create(0.7f, Size(0, 10)), nullptr);

    // No length: broken and mended in the same frame.
    node->runAction(BreakShatterTiles::create(0.0f, Size(4, 3)));
    Director::getInstance()->runFrames(1, kFrame);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(shift(1, 1), Vec2::ZERO);
}

} // namespace
