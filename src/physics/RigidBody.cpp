// RigidBody: the per-frame integration of direction into velocity, with friction that stops at zero
// and the two-decimal rounding every later frame builds on.
#include "physics/RigidBody.h"

#include "physics/PhysicsOwner.h"

#include <algorithm>
#include <cmath>

// Each tick turns the direction and the velocity left by the previous tick into the next velocity;
// nothing here moves the owner. The platform link and the grounded flag are set together, and the
// integration reads them to pick ground or air rates and to press the body onto slopes.
USING_NS_CC;

RigidBody* RigidBody::create() {
    auto* body = new (std::nothrow) RigidBody();
    if (body && body->init()) {
        body->autorelease();
        return body;
    }
    delete body;
    return nullptr;
}

// The scheduler keeps a plain pointer to its update target, so a destroyed body left on it would
// still be called.
RigidBody::~RigidBody() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// With the limits at zero, the clamps hold velocity at zero until the owner sets a maximum.
bool RigidBody::init() {
    direction = auxVector1 = velocity = maxVelocity = acceleration = auxVector2 = deceleration = auxVector3 =
        Vec2::ZERO;
    airDirection = airAuxVector1 = airVelocity = airMaxVelocity = airAcceleration = airAuxVector2 =
        airDeceleration = airAuxVector3 = Vec2::ZERO;
    factor = groundFactor = 1.0f;
    platform = nullptr;
    grounded = moving = wholeMove = frozen = gravity = false;
    active = enabled = true;
    scheduleIntegration();
    return true;
}

void RigidBody::scheduleIntegration() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, kUpdatePriority, false);
}

// Halves go up, towards positive infinity: 0.125 gives 0.13, but -0.125 gives -0.12.
float RigidBody::roundVelocity(float v) {
    const float scaled = v * 100.0f;
    return static_cast<float>(std::floor(static_cast<double>(scaled) + 0.5) / 100.0);
}

namespace {

float clampTo(float v, float limit) {
    // A negative limit is taken as it stands, as the owners set it.
    return std::max(-limit, std::min(limit, v));
}

} // namespace

void RigidBody::update(float dt) {
    if (frozen || !active) return;
    // Rates are per sixtieth of a second: k is 1 at 60 frames a second and 2 at 30.
    const float k = dt * 60.0f;

    if (gravity) velocity.y -= direction.y * 0.015f * acceleration.y * k;
    velocity.y = clampTo(velocity.y, maxVelocity.y);

    moving = direction.x != 0.0f;
    // Friction opposes the motion. At rest this is 1, and the zero-crossing test below cancels the
    // resulting push.
    const float back = velocity.x > 0.0f ? -1.0f : 1.0f;
    const float vx = velocity.x;
    float next;
    if (grounded && moving)
        next = vx + acceleration.x * direction.x * groundFactor * k;
    else if (grounded)
        next = vx + deceleration.x * back / groundFactor * k;
    else if (moving)
        next = vx + airAcceleration.x * direction.x * k;
    else
        next = vx + airDeceleration.x * back * k;
    // Friction brings the body to rest, never past it.
    if (!moving && ((vx <= 0.0f && next > 0.0f) || (vx >= 0.0f && next < 0.0f))) next = 0.0f;
    velocity.x = clampTo(next, maxVelocity.x);

    // A zero vertical direction cancels jumps and gravity alike, and leaves the slope step nothing
    // to press.
    if (direction.y == 0.0f) velocity.y = 0.0f;

    // Walking down a slope: pressed onto it so the body does not leave the surface.
    if (platform && platform->slopeFactor != 0.0f && velocity.y < 0.0f)
        velocity.y = std::max(velocity.y - 2.0f, -maxVelocity.y);

    velocity.x = roundVelocity(velocity.x);
    velocity.y = roundVelocity(velocity.y);
}

void RigidBody::setActive(bool value) {
    // Repeating the current state must not cut the platform link.
    if (value == active) return;
    active = value;
    platform = nullptr;
    grounded = false;
    if (value)
        scheduleIntegration();
    else
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

bool RigidBody::setPlatform(PhysicsOwner* p) {
    platform = p;
    grounded = p != nullptr;
    return grounded;
}

void RigidBody::copyToAirParameters() {
    // A snapshot: later changes to the ground set reach the air set only through another call.
    airDirection = direction;
    airAuxVector1 = auxVector1;
    airVelocity = velocity;
    airMaxVelocity = maxVelocity;
    airAcceleration = acceleration;
    airAuxVector2 = auxVector2;
    airDeceleration = deceleration;
    airAuxVector3 = auxVector3;
}
