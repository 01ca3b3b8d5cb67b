// Rigid bodies: the two-decimal rounding, gravity, ground and air friction that stops at rest, the
// slope press, and what frozen, inactive and unlimited bodies do.
#include "physics/PhysicsFixture.h"

// Most checks set a body's input, rates and limits by hand, call update directly and read the
// velocity, so no collision step interferes. The body keeps its result between calls, and
// consecutive updates build on the stored value. The scheduler matters only at the end, where a
// body's active flag decides whether it is registered for updates.
USING_NS_CC;

namespace {

using RigidBodyTest = PhysicsFixture;

constexpr float kFrame = 1.0f / 60.0f;

// The value is multiplied by 100 in single precision, where 1.005 gives exactly 100.5 and so
// rounds to 1.01; in double precision the product would stay just below the half. Halves go up,
// not away from zero: -0.125 gives -12.5, then -12, hence -0.12.
TEST_F(RigidBodyTest, RoundingHalfUpAfterTheSinglePrecisionProduct) {
    const struct {
        float in, out;
    } cases[] = {{1.005f, 1.01f},   {-1.005f, -1.0f},  {0.125f, 0.13f}, {-0.125f, -0.12f},
                 {-0.015f, -0.01f}, {-0.025f, -0.02f}, {2.0f, 2.0f},    {0.3333f, 0.33f}};
    for (const auto& c : cases)
        EXPECT_EQ(RigidBody::roundVelocity(c.in), c.out) << c.in;
}

TEST_F(RigidBodyTest, GravityFallsInRoundedSteps) {
    RigidBody* b = RigidBody::create();
    b->gravity = true;
    // Gravity acts only while the vertical input is non-zero, and a positive input still gives a
    // downward, negative velocity.
    b->direction.y = 1;
    b->acceleration.y = 1;
    b->setMaxVelocity(10, 100);
    for (float expected : {-0.01f, -0.02f, -0.03f, -0.04f}) {
        b->update(kFrame);
        EXPECT_EQ(b->velocity.y, expected);
    }
    // No vertical input: no vertical velocity, gravity or not.
    b->direction.y = 0;
    // The fall of -0.04 built up so far is dropped in a single update, not slowed down gradually.
    b->update(kFrame);
    EXPECT_EQ(b->velocity.y, 0.0f);
}

TEST_F(RigidBodyTest, HorizontalAccelerationAndFriction) {
    struct Case {
        const char* what;
        bool grounded;
        float directionX, vx, expected;
    };
    // Friction does not cross zero: 0.3 - 0.5 would be -0.2, so the body stops at 0. Acceleration
    // is cut at the limit: 2.9 + 0.4 = 3.3 becomes 3.
    const Case cases[] = {
        {"ground acceleration", true, 1, 0, 0.4f},
        {"ground friction stops at zero", true, 0, 0.3f, 0},
        {"ground friction from the left", true, 0, -1.0f, -0.5f},
        {"air acceleration", false, -1, 0, -0.2f},
        {"air friction", false, 0, 1.0f, 0.9f},
        {"at rest stays at rest", true, 0, 0, 0},
        {"clamped", true, 1, 2.9f, 3.0f},
    };
    for (const Case& c : cases) {
        RigidBody* b = RigidBody::create();
        b->setMaxVelocity(3, 3);
        // The four rates all differ, so using the air rate on the ground, or friction for
        // acceleration, would give a wrong number.
        b->acceleration.x = 0.4f;
        b->deceleration.x = 0.5f;
        b->airAcceleration.x = 0.2f;
        b->airDeceleration.x = 0.1f;
        b->grounded = c.grounded;
        b->direction.x = c.directionX;
        b->velocity.x = c.vx;
        b->update(kFrame);
        EXPECT_FLOAT_EQ(b->velocity.x, c.expected) << c.what;
        // The flag follows the input, not the speed: a body still sliding at -0.5 without input
        // counts as not moving.
        EXPECT_EQ(b->moving, c.directionX != 0) << c.what;
    }

    // Air friction when not grounded, even with a platform still linked.
    ContactObject* floor = ContactObject::create("floor", &log);
    RigidBody* b = RigidBody::create();
    b->setMaxVelocity(3, 3);
    b->platform = floor;
    b->deceleration.x = 0.5f;
    b->airDeceleration.x = 0.1f;
    b->velocity.x = 1;
    b->update(kFrame);
    EXPECT_FLOAT_EQ(b->velocity.x, 0.9f);

    // A longer frame changes the velocity in proportion.
    b->velocity.x = 1;
    // Two frames' worth of air friction in one call: 1 - 2 * 0.1 = 0.8.
    b->update(2 * kFrame);
    EXPECT_FLOAT_EQ(b->velocity.x, 0.8f);
}

TEST_F(RigidBodyTest, SlopePlatformPressesAFallingBodyDown) {
    ContactObject* ramp = ContactObject::create("ramp", &log);
    ramp->slopeFactor = 1;
    RigidBody* b = RigidBody::create();
    b->setMaxVelocity(3, 3);
    b->direction.y = 1;
    b->gravity = true;
    b->acceleration.y = 10;
    b->setPlatform(ramp);
    b->update(kFrame);
    EXPECT_FLOAT_EQ(b->velocity.y, -2.15f);
    // The second step would pass the vertical limit of 3, so the press is clamped there like any
    // other fall.
    b->update(kFrame);
    EXPECT_FLOAT_EQ(b->velocity.y, -3.0f);
}

TEST_F(RigidBodyTest, FrozenUnlimitedAndInactiveBodies) {
    RigidBody* frozen = RigidBody::create();
    frozen->frozen = true;
    // Neither stored nor updated values are rounded here: 1.234 keeps its third decimal.
    frozen->setVelocity(1.234f, -5);
    frozen->update(kFrame);
    EXPECT_EQ(frozen->getVelocity(), Vec2(1.234f, -5));

    RigidBody* unlimited = RigidBody::create();
    unlimited->direction = Vec2(1, 1);
    unlimited->acceleration = Vec2(1, 1);
    unlimited->gravity = true;
    unlimited->grounded = true;
    // Without a call to setMaxVelocity the velocity stays zero on both axes despite input and
    // acceleration, so a body needs its limits before it can move.
    unlimited->update(kFrame);
    EXPECT_EQ(unlimited->getVelocity(), Vec2::ZERO);

    // setActive with the current value keeps the platform; a change cuts it and the schedule follows.
    ContactObject* floor = ContactObject::create("floor", &log);
    RigidBody* b = RigidBody::create();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->hasUpdate(b));
    EXPECT_TRUE(b->setPlatform(floor));
    // The body is already active, so this must not run the change path that cuts the platform.
    b->setActive(true);
    EXPECT_EQ(b->platform, floor);
    b->setActive(false);
    EXPECT_EQ(b->platform, nullptr);
    EXPECT_FALSE(b->grounded);
    EXPECT_FALSE(scheduler->hasUpdate(b));
    b->setActive(true);
    EXPECT_TRUE(scheduler->hasUpdate(b));
}

} // namespace
