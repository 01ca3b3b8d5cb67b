// The leaping fish's collider switch and splash test.
#include "enemies/WaterLeap.h"

#include "actors/GameObject.h"
#include "effects/AccelerateMove.h"
#include "effects/DecelerateMove.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

// Builds a fish's leap as a chain of engine actions and tells which contacts are splashes.
// `appendLeap` opens and closes its chain with `switchTrigger`, so the collider is live from
// take-off to landing; each switch first drops the contacts known for it. `splashedWater` serves
// the fish's own trigger handler.
void WaterLeap::switchTrigger(GameObject* fish, bool on) {
    if (!fish->triggerCollider) return;
    PhysicEngine::getInstance()->forgetContacts(fish->triggerCollider);
    fish->triggerCollider->setEnabled(on);
}

// A rising body gives null, but a vertical velocity of exactly zero passes. Both the owner's type
// and the collider's tag must match.
GameObject* WaterLeap::splashedWater(const GameObject* fish, const ContactInfo& contact) {
    if (fish->body && fish->body->velocity.y > 0) return nullptr;
    Collider* other = contact.colliderB;
    if (!other || !other->owner || !other->owner->isType("WaterSurface") || !other->hasTag("WaterArea"))
        return nullptr;
    return dynamic_cast<GameObject*>(other->owner);
}

void WaterLeap::appendLeap(GameObject* fish, cocos2d::Vector<cocos2d::FiniteTimeAction*>& actions, float height,
                           float riseTime, float fallTime, const cocos2d::Vector<cocos2d::FiniteTimeAction*>& atTop,
                           float& leapStart) {
    using namespace cocos2d;
    // The callbacks keep this pointer and use it long after the call returns, so `leapStart` must
    // be a field that lives as long as the actions, such as one of the fish, and not a local
    // variable.
    float* start = &leapStart;
    actions.pushBack(CallFunc::create([fish, start] {
        *start = fish->getPositionY();
        switchTrigger(fish, true);
    }));
    actions.pushBack(DecelerateMove::create(riseTime, Vec2(0, height)));
    for (FiniteTimeAction* step : atTop)
        actions.pushBack(step);
    actions.pushBack(AccelerateMove::create(fallTime, Vec2(0, -height)));
    actions.pushBack(CallFunc::create([fish, start] {
        // The moves carry along the physics step's rounding of the position; without this the
        // fish would creep up or down a little with every leap.
        fish->setObjectPositionY(*start);
        switchTrigger(fish, false);
    }));
}
