// Shared shot bounds, removal and one-way landing.
#include "enemies/ShotRules.h"

#include "actors/GameObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

#include <functional>

// Decides when a shot's flight is over and takes it out of the game. outOfPlay() and isImpact()
// only answer questions and change nothing; queueRemoval() puts the exit off to the sprite's next
// action step, and retire() carries it out but leaves the actual destruction to whoever sweeps
// marked objects.
USING_NS_CC;

namespace ShotRules {

// A shot without a sprite, or with no current camera, counts as still in play.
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
    // Distances run from the shot's nearer edge, so the whole sprite must be past the limit. At
    // zoom 1 with the camera at x 1000, a 20 px wide shot at 1495 has its left edge 485 away and
    // is out; at zoom 2 the limit is 240.
    return left - c.x > 480 / z || c.x - right > 480 / z || bottom - c.y > 270 / z || c.y - top > 270 / z;
}

// Without a sprite nothing is queued and `removal` is not called.
void queueRemoval(GameObject* shot, const std::function<void()>& removal) {
    if (shot->sprite) shot->sprite->runAction(CallFunc::create(removal));
}

void retire(GameObject* shot) {
    shot->resumeObject();
    if (shot->sprite) {
        shot->sprite->pause();
        // Actions are stopped by hand because the sprite is taken off its parent below without
        // cleanup, which would leave them in place.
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

bool isImpact(const ContactInfo& contact, float vy, bool anySolid, bool whileFalling, bool pushables) {
    Collider* other = contact.colliderB;
    if (!other || other->trigger) return false;
    PhysicsOwner* owner = other->owner;
    if ((owner && owner->isType("Player")) || other->hasTag("Player")) return false;
    bool impact;
    if (owner && owner->isType("OneWayBloc")) {
        // The shot's edges when the contact was found, and where it is now.
        const float half = contact.colliderA->getRect().size.height / 2;
        // Example for an up-only block with its top at 100 and a shot 16 high: found at y 110 its
        // bottom was 102, now at 105 it is 97, so while not rising it has crossed the top and
        // lands. Found at 95, its bottom was already under the top, and it passes through.
        const float bottom = contact.positionA.y - half, top = contact.positionA.y + half;
        const Rect own = contact.colliderA->getRect();
        const Rect block = other->getRect();
        if (owner->isType("OneWayUpBloc") || owner->isType("TwoWayUpDownBloc"))
            impact = vy <= 0 && bottom >= block.getMaxY() && block.getMaxY() >= own.getMinY();
        else if (owner->isType("OneWayDownBloc"))
            impact = vy >= 0 && block.getMinY() >= top && own.getMaxY() >= block.getMinY();
        else
            impact = true;
    } else {
        impact = anySolid || (whileFalling && vy <= 0);
    }
    return impact || (pushables && owner && owner->isType("Pushable"));
}

} // namespace ShotRules
