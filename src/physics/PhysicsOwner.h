// What the physics engine knows of the objects that own colliders and bodies: their colliders and
// body, their mirror flags (a collider's offset follows them), how steep a slope they are to stand
// on, a move, a type test and the contact callbacks. Game objects derive from it.
#pragma once

#include "cocos2d.h"

#include <string>

class Collider;
class RigidBody;
struct ContactInfo;

// Aligned to a cache line. The node is packed so that it ends 32 bytes into a line; these fields
// fill the rest of it, so the node's position and everything a physics step reads of most owners
// (colliders, body, flips) share one line. A derived class keeps what its move reads in the line
// that follows: the step asks for that one too before it moves an owner.
class alignas(64) PhysicsOwner : public cocos2d::Node {
public:
    // Moves the owner by delta; its colliders follow at once.
    virtual void moveBy(const cocos2d::Vec2& delta) = 0;
    virtual bool isType(const std::string& tag) const = 0;

    // Contact callbacks from the physics engine: solid pairs, then pairs with a trigger.
    virtual void onCollisionEnter(ContactInfo&) {}
    virtual void onCollisionStay(ContactInfo&) {}
    virtual void onCollisionExit(ContactInfo&) {}
    virtual void onTriggerEnter(ContactInfo&) {}
    virtual void onTriggerStay(ContactInfo&) {}
    virtual void onTriggerExit(ContactInfo&) {}

    Collider* collider = nullptr;        // owning reference; set by owners with a body
    Collider* triggerCollider = nullptr; // owning reference; set by owners with a body
    RigidBody* body = nullptr;           // owning reference; set by owners with a body
    bool flipX = false;
    bool flipY = false;
    // Non-zero for a slope: a body going down while standing on it is pressed onto it.
    float slopeFactor = 0.0f;

protected:
    PhysicsOwner() = default;
};

static_assert(sizeof(cocos2d::Node) % 64 <= 32,
              "the node's tail and the physics owner's fields must share one cache line");
