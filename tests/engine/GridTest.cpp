// Grid actions without a window: the tiles a tiled grid starts with, moving and restoring them
// from an action, the grid's quads, targets that are not grid nodes, and time-reversed copies.
#include "DrawingFixtures.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// Moves tile (0, 0) right by 10 pixels per update until the end, then puts it back.
class SlideFirstTile final : public TiledGrid3DAction {
public:
    static SlideFirstTile* create(float duration, const Size& gridSize) {
        auto* action = new SlideFirstTile();
        action->initWithDuration(duration, gridSize);
        action->autorelease();
        return action;
    }
    SlideFirstTile* clone() const override { return create(_duration, _gridSize); }
    void update(float t) override {
        ts.push_back(t);
        Quad3 q = t >= 1.0f ? getOriginalTile(Vec2(0, 0)) : getTile(Vec2(0, 0));
        if (t < 1.0f)
            for (Vec3* v : {&q.bl, &q.br, &q.tl, &q.tr})
                v->x += 10;
        setTile(Vec2(0, 0), q);
    }
    std::vector<float> ts;
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->setRenderer(&renderer);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { drawing_test::resetEngine(); }

    Renderer renderer;
    Scene* scene = nullptr;
};

TEST_F(GridTest, TiledActionMovesTilesOfTheNodesGridAndRestoresThem) {
    NodeGrid* node = NodeGrid::create();
    scene->addChild(node);
    SlideFirstTile* action = SlideFirstTile::create(0.5f, Size(16, 10));
    action->retain(); // read after it has finished
    node->runAction(action);
    auto* grid = dynamic_cast<TiledGrid3D*>(node->getGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isActive());
    // Cells of 480 / 16 by 270 / 10 design pixels, column-major, row 0 at the bottom.
    const Quad3 cell = grid->getOriginalTile(Vec2(1, 2));
    EXPECT_FLOAT_EQ(cell.bl.x, 30);
    EXPECT_FLOAT_EQ(cell.bl.y, 54);
    EXPECT_FLOAT_EQ(cell.tr.x, 60);
    EXPECT_FLOAT_EQ(cell.tr.y, 81);

    Director::getInstance()->runFrames(10, 1.0f / 60);
    EXPECT_GT(grid->getTile(Vec2(0, 0)).bl.x, 0.0f);
    EXPECT_FLOAT_EQ(grid->getTile(Vec2(1, 0)).bl.x, 30) << "other tiles stay";
    // One quad per tile, drawn where the tile is.
    ASSERT_EQ(renderer.getQueuedQuads().size(), 160u);
    EXPECT_FLOAT_EQ(renderer.getQueuedQuads()[0].bl.x, grid->getTile(Vec2(0, 0)).bl.x);

    Director::getInstance()->runFrames(40, 1.0f / 60);
    EXPECT_TRUE(action->isDone());
    EXPECT_FLOAT_EQ(grid->getTile(Vec2(0, 0)).bl.x, 0) << "whole again at the end";
    action->release();

    // Outside the grid: logged, ignored.
    grid->setTile(Vec2(16, 0), Quad3());
    EXPECT_FLOAT_EQ(grid->getTile(Vec2(15, 9)).tr.x, 480);
}

TEST_F(GridTest, GridActionOnAPlainNodeDoesNothingHarmful) {
    Node* plain = Node::create();
    scene->addChild(plain);
    SlideFirstTile* action = SlideFirstTile::create(0.1f, Size(4, 4));
    action->retain();
    plain->runAction(action);
    Director::getInstance()->runFrames(10, 1.0f / 60);
    EXPECT_TRUE(action->isDone());
    EXPECT_FLOAT_EQ(action->getTile(Vec2(0, 0)).tr.x, 0);
    action->release();
}

TEST_F(GridTest, ReverseRunsTheSameActionBackwards) {
    NodeGrid* node = NodeGrid::create();
    scene->addChild(node);
    SlideFirstTile* forward = SlideFirstTile::create(0.5f, Size(2, 2));
    auto* reversed = dynamic_cast<ReverseTime*>(forward->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.5f);
    SlideFirstTile* inner = dynamic_cast<SlideFirstTile*>(reversed->reverse());
    ASSERT_NE(inner, nullptr);
    reversed->retain();
    node->runAction(reversed);
    Director::getInstance()->runFrames(40, 1.0f / 60);
    EXPECT_TRUE(reversed->isDone());
    reversed->release();
    EXPECT_NE(node->getGrid(), nullptr);
}

} // namespace
