// PushableObject: the body, the push step, the one-way rule and the saved place.
#include "objects/PushableObject.h"

#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "world/GameRoom.h"

#include <cmath>

// Moves a heavy block by small steps instead of by velocity. While the pushing flag is set and the
// body stands on a platform, update() turns elapsed time into steps and hands them to the physics
// engine. Contacts with one-way platforms pass through onContact(), which cancels those that don't
// come from the solid side. The place is saved as whole pixels and put back by loadState().
USING_NS_CC;

namespace {
const char* const kPushableSheet = "materialsSpriteSheet";
} // namespace

PushableObject* PushableObject::create(ValueMap& data) {
    auto* block = new PushableObject();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool PushableObject::init() {
    if (!body) setRigidBody(RigidBody::create());
    body->gravity = true;
    body->frozen = false;
    body->direction = Vec2(0, 3);
    body->auxVector1 = Vec2(3, 3);
    body->velocity = Vec2::ZERO;
    body->maxVelocity = Vec2(3, 6);
    // All three take the limit (3, 6) just set above, so maxVelocity has to be assigned first.
    body->acceleration = body->auxVector2 = body->deceleration = body->maxVelocity;
    // The air set shares the ground's limits; its direction and velocity stay its own.
    body->airAuxVector1 = body->auxVector1;
    body->airMaxVelocity = body->maxVelocity;
    body->airAcceleration = body->acceleration;
    body->airAuxVector2 = body->auxVector2;
    body->airDeceleration = body->deceleration;
    body->airAuxVector3 = body->auxVector3;
    pushing = false;
    pushDirection = 0;
    pushTimer = 0.0f;
    pushStep = 0.25f;
    setName("Pushable");
    addType("Pushable");
    return true;
}

bool PushableObject::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data) || !init()) return false;
    setSpriteSheet(true, kPushableSheet + std::to_string(zDepth), kPushableSheet);
    auto found = data.find("EditorName");
    const std::string picture = (found == data.end() ? std::string() : found->second.asString()) + ".png";
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(picture);
    // Without a matching frame the block gets an empty sprite, so the size read below is still
    // valid, though zero.
    setSprite(frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create());
    const Size size = sprite->getContentSize();
    setCollider(Collider::create(size.width, size.height, "Pushable", "Pushable", this));
    return true;
}

void PushableObject::update(float dt) {
    GameObject::update(dt);
    if (!pushing || !body || !body->platform) return;
    // At 60 frames a second a frame adds about 0.25, the price of one step, which makes some 15
    // pixels a second. At 120 it adds half that, so the block moves every other frame. What a step
    // doesn't use stays in the timer.
    pushTimer += pushStep * dt * 60.0f;
    if (pushTimer < pushStep) return;
    PhysicEngine::getInstance()->moveObject(this, Vec2(float(pushDirection) * pushStep, 0));
    pushTimer -= pushStep;
}

// colliderA is taken as this block's box and colliderB as the platform's. A platform with neither
// an up, two-way nor down type stays solid.
void PushableObject::onContact(ContactInfo& c) {
    auto* other = c.colliderB ? dynamic_cast<GameObject*>(c.colliderB->owner) : nullptr;
    if (!other || !other->isType("OneWayBloc") || !c.colliderA) return;
    const float vy = body ? body->velocity.y : 0.0f;
    const float half = c.colliderA->getSize().y / 2.0f;
    const Rect a = c.colliderA->getRect();
    const Rect b = c.colliderB->getRect();
    if (other->isType("OneWayUpBloc") || other->isType("TwoWayUpDownBloc")) {
        // Holds only when the block isn't rising, its bottom by positionA was at or above the
        // platform's top, and its box now reaches that top. With half = 12 and a top at 100,
        // positionA.y = 112 can land, while 110 puts the bottom at 98 and the contact is ignored.
        const bool landing = vy <= 0 && c.positionA.y - half >= b.getMaxY() && b.getMaxY() >= a.getMinY();
        if (!landing) c.ignore = true;
    } else if (other->isType("OneWayDownBloc")) {
        // The mirror case: the block's top must meet the platform's underside from below, without
        // falling.
        const bool bumping = vy >= 0 && c.positionA.y + half <= b.getMinY() && a.getMaxY() >= b.getMinY();
        if (!bumping) c.ignore = true;
    }
}

void PushableObject::saveState(ValueMap& roomState) {
    ValueMap& entry = savedStateEntry(roomState);
    // Whole pixels, within what a room can hold: a block far outside every room (a damaged map's)
    // is kept at the limit, logged once naming it.
    const std::string source = GameRoom::objectSource(id);
    auto pixels = [&](float v, const char* key) {
        const float limit = float(kMaxSavedPosition);
        // Rounds halves upward (10.5 to 11, -10.5 to -10); the clamp comes before the cast, which
        // would be undefined for a float beyond int's range.
        return Value(int(clampedFloat(Value(std::floor(v + 0.5f)), -limit, limit, source, key)));
    };
    entry["PositionX"] = pixels(getPosition().x, "PositionX");
    entry["PositionY"] = pixels(getPosition().y, "PositionY");
}

void PushableObject::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    if (!entry) return;
    auto x = entry->find("PositionX");
    auto y = entry->find("PositionY");
    // Half a position is not used: the block then stays where the map put it.
    if (x == entry->end() || y == entry->end()) return;
    setObjectPosition(Vec2(float(x->second.asInt()), float(y->second.asInt())));
    syncPosition();
}
