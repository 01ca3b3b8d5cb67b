// Draw nodes without a window: the triangles each shape makes and the quads they queue.
#include "DrawingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

// Draws shapes into a node and measures the triangles it stores, by summed area and bounding box,
// so the checks do not depend on how a shape is cut up. The last test goes one step further and
// runs frames with a renderer, to see the triangles arrive as placed and coloured quads. The
// engine is reset after each test, since the director and its caches are shared between them.
USING_NS_CC;

namespace {

class DrawNodeTest : public ::testing::Test {
protected:
    void TearDown() override { drawing_test::resetEngine(); }

    static float area(const DrawNode::Triangle& t) {
        // Half the absolute cross product of two sides, so the winding order of the corners does
        // not matter.
        return std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y)) / 2.0f;
    }
    // Overlapping triangles are counted once each, so this can exceed the area visibly covered.
    static float totalArea(const DrawNode* node) {
        float sum = 0.0f;
        for (const auto& t : node->getTriangles())
            sum += area(t);
        return sum;
    }
    static Rect bounds(const DrawNode* node) {
        // The limits start inside out, so the first corner replaces them all. With no triangles
        // they remain and give Rect(1e9, 1e9, -2e9, -2e9), the value expected for the shape with
        // too few corners.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& t : node->getTriangles())
            for (const Vec2& p : {t.a, t.b, t.c}) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
};

TEST_F(DrawNodeTest, ShapesCoverWhatTheyShould) {
    const Color4F red(1, 0, 0, 1), none(0, 0, 0, 0);
    const Vec2 square[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
    // Each band reaches half its width past both ends of its edge. A 10-long edge with width 1
    // gives 11 x 1, and with width 2 gives 12 x 2 = 24, so four make 96 with the corners counted
    // twice. A fill adds its own 100 beneath them. The 20-long line becomes 21 x 1 by the same
    // rule.
    const struct {
        const char* name;
        std::function<void(DrawNode*)> draw;
        float area;
        Rect bounds;
    } cases[] = {
        {"solid rect", [&](DrawNode* d) { d->drawSolidRect(Vec2(10, 20), Vec2(30, 50), red); }, 600,
         Rect(10, 20, 20, 30)},
        // Four one-pixel bands centred on the edges, overlapping at the corners.
        {"rect outline", [&](DrawNode* d) { d->drawRect(Vec2(0, 0), Vec2(10, 10), red); }, 4 * 11,
         Rect(-0.5f, -0.5f, 11, 11)},
        {"filled polygon", [&](DrawNode* d) { d->drawPolygon(square, 4, red, 0, red); }, 100,
         Rect(0, 0, 10, 10)},
        {"outline only", [&](DrawNode* d) { d->drawPolygon(square, 4, none, 2, red); }, 4 * 2 * 12,
         Rect(-1, -1, 12, 12)},
        {"fill and outline", [&](DrawNode* d) { d->drawPolygon(square, 4, red, 2, red); }, 100 + 4 * 2 * 12,
         Rect(-1, -1, 12, 12)},
        {"line", [&](DrawNode* d) { d->drawLine(Vec2(0, 0), Vec2(0, 20), red); }, 21,
         Rect(-0.5f, -0.5f, 1, 21)},
        {"too few corners", [&](DrawNode* d) { d->drawPolygon(square, 2, red, 1, red); }, 0,
         Rect(1e9f, 1e9f, -2e9f, -2e9f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawNode* node = DrawNode::create();
        c.draw(node);
        EXPECT_NEAR(totalArea(node), c.area, 0.01f);
        const Rect b = bounds(node);
        EXPECT_NEAR(b.origin.x, c.bounds.origin.x, 0.01f);
        EXPECT_NEAR(b.origin.y, c.bounds.origin.y, 0.01f);
        EXPECT_NEAR(b.size.width, c.bounds.size.width, 0.01f);
        EXPECT_NEAR(b.size.height, c.bounds.size.height, 0.01f);
    }
}

TEST_F(DrawNodeTest, DotIsARoundDisc) {
    DrawNode* node = DrawNode::create();
    node->drawDot(Vec2(50, 40), 8, Color4F::WHITE);
    // The disc is made of flat-sided triangles, so its area falls a little short of 201.06. The 2%
    // allowed is about 4.02: an even polygon with its corners on the rim passes with 19 sides and
    // fails with 18.
    EXPECT_NEAR(totalArea(node), 3.14159f * 64, 3.14159f * 64 * 0.02f);
    for (const auto& t : node->getTriangles())
        for (const Vec2& p : {t.a, t.b, t.c})
            EXPECT_LE(p.distance(Vec2(50, 40)), 8.001f);
    node->clear();
    EXPECT_TRUE(node->getTriangles().empty());
}

TEST_F(DrawNodeTest, QueuedQuadsFollowTheNodeAndPremultiplyItsOpacity) {
    Renderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    Scene* scene = Scene::create();
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(0, 0), Vec2(4, 2), Color4F(1, 0.5f, 0, 0.5f));
    node->setPosition(100, 10);
    node->setOpacity(128);
    scene->addChild(node);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->runFrames(2, 1.0f / 60);
    const auto& quads = renderer.getQueuedQuads();
    // The rectangle's two triangles are queued as one quad each. The quads are indexed below, so a
    // wrong count has to stop the test here.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].bl.x, 100);
    EXPECT_FLOAT_EQ(quads[0].bl.y, 10);
    EXPECT_FLOAT_EQ(quads[0].br.x, 104);
    // Alpha 0.5 x 128/255, colour channels multiplied by it.
    EXPECT_EQ(quads[0].bl.color.a, 64);
    EXPECT_EQ(quads[0].bl.color.r, 64);
    EXPECT_EQ(quads[0].bl.color.g, 32);
    EXPECT_EQ(quads[0].bl.color.b, 0);
    EXPECT_EQ(renderer.getDrawCalls(), 1u);
}

} // namespace
