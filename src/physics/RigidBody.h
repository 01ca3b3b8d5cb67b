// The movement state of a game object: input direction, velocity and its limits, ground and air
// acceleration and friction, gravity, and the object it stands on. Integrated once per frame at
// priority 5; the physics engine's step then moves the owner by the velocity.
#pragma once

#include "cocos2d.h"

class PhysicsOwner;

class alignas(64) RigidBody : public cocos2d::Ref {
public:
    // The scheduler priority of the integration: after the objects' own updates, before the step.
    static constexpr int kUpdatePriority = 5;

    static RigidBody* create();
    ~RigidBody() override;

    virtual bool init();
    // Turns the direction into a velocity for one frame of dt seconds.
    virtual void update(float dt);

    // Schedules or unschedules the integration; a change also cuts the platform link.
    void setActive(bool value);
    bool setPlatform(PhysicsOwner* p);
    // The eight ground vectors go into the air set, in order.
    void copyToAirParameters();

    void setDirectionX(float x) { direction.x = x; }
    cocos2d::Vec2 getVelocity() const { return velocity; }
    void setVelocity(float x, float y) { velocity.set(x, y); }
    void setVelocityX(float x) { velocity.x = x; }
    void setVelocityY(float y) { velocity.y = y; }
    cocos2d::Vec2 getMaxVelocity() const { return maxVelocity; }
    void setMaxVelocity(float x, float y) { maxVelocity.set(x, y); }
    void setMaxVelocityX(float x) { maxVelocity.x = x; }
    void setMaxVelocityY(float y) { maxVelocity.y = y; }
    cocos2d::Vec2 getAcceleration() const { return acceleration; }
    cocos2d::Vec2 getDeceleration() const { return deceleration; }
    void setDecelerationX(float x) { deceleration.x = x; }
    cocos2d::Vec2 getAuxVector1() const { return auxVector1; }
    cocos2d::Vec2 getAuxVector3() const { return auxVector3; }

    // v = floor(v x 100 + 0.5) / 100: the product in single precision, the floor in double.
    static float roundVelocity(float v);

    // The step reads the switches, the platform link and the velocity of every body: they come first,
    // in one cache line.
    PhysicsOwner* platform = nullptr;
    bool grounded = false;
    bool moving = false;
    bool wholeMove = false;
    bool frozen = false;
    bool gravity = false;
    bool active = true;
    bool enabled = true;
    cocos2d::Vec2 velocity;
    cocos2d::Vec2 direction;
    PhysicsOwner* owner = nullptr;
    cocos2d::Vec2 auxVector1;
    cocos2d::Vec2 maxVelocity;
    cocos2d::Vec2 acceleration;
    cocos2d::Vec2 auxVector2;
    cocos2d::Vec2 deceleration;
    cocos2d::Vec2 auxVector3;
    cocos2d::Vec2 airDirection;
    cocos2d::Vec2 airAuxVector1;
    cocos2d::Vec2 airVelocity;
    cocos2d::Vec2 airMaxVelocity;
    cocos2d::Vec2 airAcceleration;
    cocos2d::Vec2 airAuxVector2;
    cocos2d::Vec2 airDeceleration;
    cocos2d::Vec2 airAuxVector3;
    float factor = 1.0f;
    float groundFactor = 1.0f;

protected:
    RigidBody() = default;

private:
    void scheduleIntegration();
};
