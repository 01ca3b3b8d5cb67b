// The leaping fish's collider switch and splash test.
#include "enemies/WaterLeap.h"

#include "actors/GameObject.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

void WaterLeap::switchTrigger(GameObject* fish, bool on) {
    if (!fish->triggerCollider) return;
    PhysicEngine::getInstance()->forgetContacts(fish->triggerCollider);
    fish->triggerCollider->setEnabled(on);
}

GameObject* WaterLeap::splashedWater(const GameObject* fish, const ContactInfo& contact) {
    if (fish->body && fish->body->velocity.y > 0) return nullptr;
    Collider* other = contact.colliderB;
    if (!other || !other->owner || !other->owner->isType("WaterSurface") || !other->hasTag("WaterArea"))
        return nullptr;
    return dynamic_cast<GameObject*>(other->owner);
}
