// Shared shot bounds, removal and one-way landing.
#include "enemies/ShotRules.h"

#include "actors/GameObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

#include <functional>

USING_NS_CC;

namespace ShotRules {

bool outOfPlay(const GameObject* shot) {
    Camera2D* camera = Camera2D::current;
    if (!camera || !shot->sprite) return false;
    const Vec2 p = shot->sprite->getPosition();
    const Size s = shot->sprite->getContentSize();
    const double left = p.x - s.width / 2, right = p.x + s.width / 2;
    const double bottom = p.y - s.height / 2, top = p.y + s.height / 2;
    // The bounds keep the room's minimum corner in the origin and its maximum corner in the size.
    const Rect b = camera->getBounds();
    if (left > b.size.width || b.origin.x > right || bottom > b.size.height || b.origin.y > top) return true;
    const Vec2 c = camera->getPosition();
    const double z = camera->zoom > 0 ? camera->zoom : 1.0;
    return left - c.x > 480 / z || c.x - right > 480 / z || bottom - c.y > 270 / z || c.y - top > 270 / z;
}

void queueRemoval(GameObject* shot, const std::function<void()>& removal) {
    if (shot->sprite) shot->sprite->runAction(CallFunc::create(removal));
}

void retire(GameObject* shot) {
    shot->resumeObject();
    if (shot->sprite) {
        shot->sprite->pause();
        shot->sprite->stopAllActions();
        shot->sprite->setVisible(false);
        shot->sprite->removeFromParentAndCleanup(false);
    }
    shot->pause();
    shot->unscheduleUpdate();
    if (shot->triggerCollider) shot->triggerCollider->setEnabled(false);
    // Out of the physics engine at once: a registered collider holds its owner.
    shot->disableBodies();
    shot->markedForRemoval = true;
}

bool landsOnOneWay(const ContactInfo& contact, float vy, float bottom, float top, bool& decided) {
    decided = false;
    PhysicsOwner* block = contact.colliderB ? contact.colliderB->owner : nullptr;
    if (!block || !block->isType("OneWayBloc")) return false;
    decided = true;
    const Rect own = contact.colliderA->getRect();
    const Rect other = contact.colliderB->getRect();
    if (block->isType("OneWayUpBloc") || block->isType("TwoWayUpDownBloc"))
        return vy <= 0 && bottom >= other.getMaxY() && other.getMaxY() >= own.getMinY();
    if (block->isType("OneWayDownBloc")) return vy >= 0 && other.getMinY() >= top && own.getMaxY() >= other.getMinY();
    return true;
}

} // namespace ShotRules
