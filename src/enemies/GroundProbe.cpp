// Step checks with a throw-away probe collider, and the crouching hit-box switch.
#include "enemies/GroundProbe.h"

#include "actors/NeoEnnemi.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

#include <algorithm>

// checkMove answers whether an enemy may step by making two short-lived colliders and asking the
// physics engine what they touch: first one beyond the front edge, then one at the front foot. A
// Shape, built by mainForm or walkerForm, sets side, height and reach. Any failed test ends the
// check with false, and so does a missing main collider. HitBoxes works apart from this and
// resizes both of an enemy's colliders together.
USING_NS_CC;

namespace GroundProbe {

namespace {

Collider* makeProbe(NeoEnnemi* enemy, float width, float height, Vec2 centre) {
    Collider* probe = Collider::create(width, height, "CheckMove", "CheckMove", enemy);
    probe->ignoreList = {"Player", "Ennemi", "NPC", "Collectible"};
    probe->setPosition(centre);
    return probe;
}

bool listed(const NeoEnnemi* enemy, const Collider* partner) {
    for (const std::string& tag : enemy->listedTypes)
        if (partner->hasTag(tag) || (partner->owner && partner->owner->isType(tag))) return true;
    return false;
}

} // namespace

Shape mainForm(const NeoEnnemi* enemy, float referenceY) {
    return Shape{enemy->moveDirection, 20, true, referenceY};
}

Shape walkerForm(const NeoEnnemi* enemy) {
    const float h = enemy->collider ? enemy->collider->getRect().size.height : 2;
    return Shape{enemy->walkDirection, h - 2, false, 0};
}

bool checkMove(NeoEnnemi* enemy, const Shape& shape) {
    Collider* body = enemy->collider;
    if (!body) return false;
    PhysicEngine* engine = PhysicEngine::getInstance();
    const Vec2 p = body->getPosition();
    const float w = body->getRect().size.width, h = body->getRect().size.height;
    const float s = static_cast<float>(shape.side);

    // For a body 24 wide the centre is 13 px out, so the 2 px box spans 12 to 14 and starts right
    // at the edge.
    Collider* front = makeProbe(enemy, 2, shape.frontHeight, p + Vec2(s * (w / 2 + 1), 0));
    if (Camera2D* camera = Camera2D::current) {
        // The bounds keep the room's minimum corner in the origin and its maximum corner in the size.
        const Rect b = camera->getBounds();
        const Rect room(b.origin.x, b.origin.y, b.size.width - b.origin.x, b.size.height - b.origin.y);
        if (!front->getRect().intersectsRect(room)) return false;
    }
    bool blocked = false;
    for (const ContactInfo& c : engine->getContacts(front, ContactFilterBoth))
        blocked = blocked || listed(enemy, c.colliderB);
    // Done before the early return below, so that the engine keeps no contacts of a discarded
    // probe. The return for the room comes before any query and needs no such step.
    engine->forgetContacts(front);
    if (blocked) return false;

    const bool onPlatform = enemy->body && enemy->body->platform;
    // Held at 0 when the enemy is below the reference. At y = 150 with a reference of 120 the drop
    // is 30: the probe is 68 high, centred 33 below the corner, and spans from 1 above it to 67
    // below.
    const float drop = std::max(enemy->getPositionY() - shape.referenceY, 0.0f);
    Vec2 corner = p + Vec2(s * w / 2, -h / 2);
    Collider* ground;
    if (onPlatform || !shape.reachByDrop) {
        ground = makeProbe(enemy, 2, 2, corner);
    } else {
        // From 1 px above the foot line down to drop + 37 below it.
        ground = makeProbe(enemy, 2, drop + 38, corner - Vec2(0, (drop + 36) / 2));
    }
    bool solid = false, hazard = false;
    for (const ContactInfo& c : engine->getContacts(ground, ContactFilterBoth)) {
        // A trigger does not count as ground, yet it can still be a listed hazard, and one hazard
        // outweighs any solid found.
        if (!c.colliderB->trigger) solid = true;
        if (listed(enemy, c.colliderB)) {
            hazard = true;
            break;
        }
    }
    engine->forgetContacts(ground);
    return solid && !hazard;
}

namespace {
void applyBox(NeoEnnemi* enemy, Size size, Vec2 offset) {
    // Both colliders change together, so that the box that meets the ground and the trigger box
    // keep the same size and offset.
    for (Collider* c : {enemy->collider, enemy->triggerCollider}) {
        if (!c) continue;
        c->setRect(Rect(0, 0, size.width, size.height));
        c->setOffset(offset.x, offset.y);
        c->setPosition(enemy->getPosition());
    }
}
} // namespace

void HitBoxes::useAltHitbox(NeoEnnemi* enemy) {
    applyBox(enemy, altSize, altOffset);
    usingAlt = true;
}

void HitBoxes::useNormalHitbox(NeoEnnemi* enemy) {
    applyBox(enemy, normalSize, normalOffset);
    usingAlt = false;
}

} // namespace GroundProbe
