// The camera: following, area limits as corner rectangles, look offsets, shake and zoom; and the
// parallax offsets of the backgrounds that read it.
#include "WorldFixtures.h"
#include "core/GameRandom.h"
#include "world/SpriteBackgrounds.h"

#include <gtest/gtest.h>

// Drives a bare camera frame by frame against a target object and a plain layer node, then reads
// back where the layer was put. Each test sets the camera's public fields, moves the target,
// steps, and compares; the layer's position is the negated view centre, with the shake added on
// top. Expected numbers rest on a view of 480 x 270 at zoom 1, so 240 and 135 are the half view.
// The last test needs no camera: it feeds plain positions to the static parallax functions.
USING_NS_CC;
using namespace world_test;

namespace {

// Camera and layer come from create() autoreleased and are held by no scene here, so the fixture
// retains both and gives them back in TearDown.
class CameraTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        camera = Camera2D::create();
        camera->retain();
        target = GameObject::create();
        layer = Node::create();
        layer->retain();
    }
    void TearDown() override {
        // The scripted draws are static state; left in place, they would reach the next test.
        GameRandom::clearScript();
        camera->release();
        layer->release();
        WorldTest::TearDown();
    }
    Camera2D* camera = nullptr;
    GameObject* target = nullptr;
    Node* layer = nullptr;
};

} // namespace

TEST_F(CameraTest, WithoutTargetNothingMovesAndWithoutLayerOnlyOffsetAndShakeAdvance) {
    // The slide asked for here is kept but does not run until a target exists: after 30 idle
    // frames its elapsed time is still 0, and the next 30 bring it half way.
    camera->moveOffsetTo(Vec2(0, 40), 1.0f);
    step(30);
    EXPECT_EQ(camera->slideElapsed, 0.0f);
    EXPECT_EQ(camera->offset, Vec2::ZERO);

    camera->setTarget(target);
    target->setObjectPosition(Vec2(500, 0));
    camera->setShake(true);
    step(30);
    EXPECT_NEAR(camera->offset.y, 20.0f, 0.01f); // half way through the smoothstep
    EXPECT_GE(camera->shakeOffset.y, -2.0f);
    EXPECT_LE(camera->shakeOffset.y, 1.0f);
    EXPECT_EQ(camera->position, Vec2::ZERO);
}

TEST_F(CameraTest, GlidesATenthPerFrameAndSnapsWithinHalfAPixel) {
    camera->setTarget(target);
    camera->layer = layer;
    target->setObjectPosition(Vec2(10, 0.4f));
    step();
    // One tenth of the 10 pixels is covered in x, while the 0.4 left in y is under half a pixel
    // and is taken at once.
    EXPECT_NEAR(camera->position.x, 1.0f, 1e-5f);
    EXPECT_EQ(camera->position.y, 0.4f);
    EXPECT_NEAR(layer->getPosition().x, -1.0f, 1e-5f);
    camera->setSlowFollow(true);
    step();
    // Slow follow covers 3% of the distance instead: 9 pixels remain, so the step is 0.27.
    EXPECT_NEAR(camera->position.x, 1.0f + 9.0f * 0.03f, 1e-4f);
}

TEST_F(CameraTest, TheAreaIsTwoCornersAndANarrowAreaPinsToItsMaximum) {
    // The area's size fields hold its upper corner, not a width and height. For 1000 x 600 the
    // view centre may lie from 240 to 760 and from 135 to 465. With an upper x of 100 the limits
    // cross, 240 below and 100 - 240 = -140 above, and the upper one wins.
    struct Case {
        Rect area;
        float zoom;
        Vec2 goal;
        Vec2 expected;
    } cases[] = {
        {Rect(0, 0, 1000, 600), 1, Vec2(-50, -50), Vec2(240, 135)},   // lower corner + half view
        {Rect(0, 0, 1000, 600), 1, Vec2(5000, 5000), Vec2(760, 465)}, // upper corner - half view
        {Rect(0, 0, 1000, 600), 2, Vec2(-50, -50), Vec2(120, 67.5f)}, // half the view at zoom 2
        {Rect(0, 0, 100, 270), 1, Vec2(900, 50), Vec2(-140, 135)},    // narrower than the view
    };
    for (const Case& c : cases) {
        camera->setTarget(target);
        camera->layer = layer;
        camera->bounds = c.area;
        camera->zoom = c.zoom;
        // Starting on the goal leaves no distance to glide, so one step shows the limit alone.
        camera->position = c.goal;
        target->setObjectPosition(c.goal);
        step();
        EXPECT_EQ(camera->position, c.expected) << c.goal.x;
        EXPECT_EQ(layer->getPosition(), -c.expected);
    }
    // The secondary area takes over in its mode, glided into slowly.
    camera->setSecondaryBounds(Rect(0, 0, 480, 270));
    camera->setSecondaryBoundsMode(true);
    step();
    EXPECT_TRUE(camera->easedFollow);
    // The last case left the camera at x = -140. The secondary area admits only x = 240, so the
    // first eased step covers 3% of 380, to -128.6.
    EXPECT_NEAR(camera->position.x, -140 + (240 + 140) * 0.03f, 1e-3f);
}

TEST_F(CameraTest, TheLookOffsetStaysInsideTheAreaAndSlidesOnlyOnce) {
    camera->setTarget(target);
    camera->layer = layer;
    camera->bounds = Rect(0, 0, 1000, 600);
    target->setObjectPosition(Vec2(500, 135));
    camera->position = Vec2(500, 135);
    camera->moveOffsetTo(Vec2(0, 40), 1.0f);
    camera->moveOffsetTo(Vec2(0, -40), 1.0f); // a slide is running: ignored
    EXPECT_EQ(camera->slideTarget, Vec2(0, 40));
    step(60);
    EXPECT_NEAR(camera->offset.y, 40.0f, 1e-4f);
    // The view point would drop below the area: it is held at the lower limit.
    EXPECT_EQ(layer->getPosition(), Vec2(-500, -135));
    float elapsed = camera->slideElapsed;
    camera->moveOffsetTo(Vec2(0, 40), 1.0f); // already there: nothing
    EXPECT_EQ(camera->slideElapsed, elapsed);
    camera->resetOffset(0.5f);
    EXPECT_EQ(camera->slideStart, camera->offset);
    EXPECT_EQ(camera->slideTarget, Vec2::ZERO);
    EXPECT_EQ(camera->slideElapsed, 0.0f);
}

// Whatever area a fight or a scene asks for, with the look offset in either mode and whatever the
// zoom, the view stays on the room's area: frame by frame, and at rest as near to what was asked
// as the room lets it.
TEST_F(CameraTest, TheViewNeverLeavesTheRoomsArea) {
    const Rect room(0, 0, 960, 540);
    struct Case {
        const char* name;
        Rect area;
        bool secondary;
        Vec2 look;
        float zoom;
        Vec2 from, goal, rest;
    } cases[] = {
        {"a scene's band reaching under the floor", Rect(0, -15, 960, 255), true, Vec2::ZERO, 1, Vec2(240, 135),
         Vec2(300, 40), Vec2(300, 135)},
        {"a look up in the eased mode", room, true, Vec2(0, -40), 1, Vec2(300, 405), Vec2(300, 500), Vec2(300, 405)},
        {"an area wider than the room", Rect(-500, -500, 2000, 2000), false, Vec2::ZERO, 1, Vec2(240, 135),
         Vec2(-300, 900), Vec2(240, 405)},
        {"a place left from a closer zoom", room, true, Vec2::ZERO, 1, Vec2(120, 67.5f), Vec2(0, 0), Vec2(240, 135)},
    };
    EXPECT_EQ(Camera2D::roomAreaOf(room, Rect::ZERO), room);
    // Joining two areas takes the lowest lower corner and the highest upper corner: y falls to
    // -10, x reaches 1440.
    EXPECT_EQ(Camera2D::roomAreaOf(Rect(0, 0, 480, 276), Rect(480, -10, 1440, 276)), Rect(0, -10, 1440, 276));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new camera for each case, so no slide, mode or area carries over.
        Camera2D* cam = Camera2D::create();
        cam->retain();
        cam->setTarget(target);
        cam->layer = layer;
        cam->setRoomArea(room);
        cam->bounds = c.secondary ? room : c.area;
        if (c.secondary) {
            cam->setSecondaryBounds(c.area);
            cam->setSecondaryBoundsMode(true);
        }
        cam->zoom = c.zoom;
        cam->position = c.from;
        target->setObjectPosition(c.goal);
        cam->moveOffsetTo(c.look, 0.5f);
        const Size half(240 / c.zoom, 135 / c.zoom);
        // 600 frames leave time for the half-second slide and the slow glide to settle, so the
        // resting place can be compared exactly. The limits are checked from the first frame,
        // which matters for the case that starts outside them.
        for (int frame = 0; frame < 600; ++frame) {
            step();
            const Vec2 view = -layer->getPosition();
            ASSERT_GE(view.x - half.width, room.origin.x - 1e-3f) << frame;
            ASSERT_LE(view.x + half.width, room.size.width + 1e-3f) << frame;
            ASSERT_GE(view.y - half.height, room.origin.y - 1e-3f) << frame;
            ASSERT_LE(view.y + half.height, room.size.height + 1e-3f) << frame;
        }
        EXPECT_EQ(-layer->getPosition(), c.rest);
        cam->release();
    }
}

TEST_F(CameraTest, ShakeIsVerticalBetweenMinusTwoAndPlusOne) {
    camera->setTarget(target);
    camera->layer = layer;
    camera->setShakeAmplitude(Vec2(5, 5));
    camera->setShake(true);
    // The requested (5, 5) does not take: the amplitude stays vertical, at 2.
    EXPECT_EQ(camera->shakeAmplitude, Vec2(0, 2));
    // Draws of 0, 3 and 5 give -2, 1 and -1, as the remainder by 4 less 2 would: 5 leaves 1, hence
    // -1.
    GameRandom::script({0, 3, 5});
    step();
    EXPECT_EQ(camera->shakeOffset, Vec2(0, -2));
    step();
    EXPECT_EQ(camera->shakeOffset, Vec2(0, 1));
    step();
    EXPECT_EQ(camera->shakeOffset, Vec2(0, -1));
    EXPECT_EQ(layer->getPosition(), Vec2(0, -1));
    camera->setShake(false);
    step();
    EXPECT_EQ(camera->shakeOffset, Vec2::ZERO);
    EXPECT_EQ(camera->shakeAmplitude, Vec2(0, 2));
}

TEST(Parallax, LayersScrollSlowerAndWrapByOnePanel) {
    // With three layers, x is divided by 4, 3 and 2 from layer 0 to 2: 1000 / 2 = 500 passes one
    // 480 panel and leaves -20. Height is not slowed: 610 and 210 both leave 10 beyond whole 200s,
    // so y is 100 - 10 = 90 on either layer.
    struct Case {
        Vec2 camera;
        int layer;
        Vec2 expected;
    } cases[] = {
        {Vec2(1000, 0), 0, Vec2(-250, 100)}, {Vec2(1000, 0), 1, Vec2(-333.33334f, 100)},
        {Vec2(1000, 0), 2, Vec2(-20, 100)},  {Vec2(-600, 0), 0, Vec2(150, 100)},
        {Vec2(0, 610), 0, Vec2(0, 90)},      {Vec2(0, 210), 2, Vec2(0, 90)},
    };
    for (const Case& c : cases) {
        Vec2 got = SpriteBackgrounds::layerPosition(c.camera, c.layer, 3, 480, 200, 1.0f);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.camera.x << " " << c.layer;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.camera.y << " " << c.layer;
    }
    EXPECT_EQ(SpriteBackgrounds::frameFile("foresta", 9), "foresta_0009.png");
    EXPECT_EQ(SpriteBackgrounds::frameFile("foresta", 10), "foresta_0010.png");
    // The number is not padded to a fixed width: from 10 on, two zeros go in front, so 100 gets
    // five digits.
    EXPECT_EQ(SpriteBackgrounds::frameFile("foresta", 100), "foresta_00100.png");
}
