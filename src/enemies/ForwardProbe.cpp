// The walking enemies' step check.
#include "enemies/ForwardProbe.h"

#include "actors/NeoEnnemi.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "world/Camera2D.h"

#include <algorithm>

USING_NS_CC;

namespace {

// Whether the partner is one of the enemy's listed hazards, by a tag or by its owner's type.
bool listedPartner(const NeoEnnemi* enemy, const Collider* partner) {
    for (const std::string& tag : enemy->listedTypes)
        if (partner->hasTag(tag) || (partner->owner && partner->owner->isType(tag))) return true;
    return false;
}

} // namespace

ForwardProbe::ForwardProbe(PhysicsOwner* owner, Settings settings) {
    std::vector<std::string> ignored = {"Player", "Ennemi", "NPC"};
    if (!settings.collectiblesBlock) ignored.push_back("Collectible");
    alongWalkDirection = settings.alongWalkDirection;
    followBodyHeight = settings.obstacleHeight <= 0;
    obstacle = Collider::create(2, followBodyHeight ? 2 : settings.obstacleHeight, "CheckMove", "CheckMove", owner);
    ground = Collider::create(2, 2, "CheckMove", "CheckMove", owner);
    for (Collider* c : {obstacle, ground}) {
        c->ignoreList = ignored;
        c->retain();
    }
}

ForwardProbe::~ForwardProbe() {
    for (Collider* c : {obstacle, ground})
        c->release();
}

bool ForwardProbe::check(NeoEnnemi* enemy) {
    Collider* main = enemy->collider;
    if (!main) return false;
    PhysicEngine* engine = PhysicEngine::getInstance();
    const float d = static_cast<float>(alongWalkDirection ? enemy->walkDirection : enemy->moveDirection);
    const Vec2 p = main->getPosition();
    const float w = main->getRect().size.width, h = main->getRect().size.height;
    if (followBodyHeight) obstacle->setRect(Rect(0, 0, 2, std::max(h - 2, 1.0f)));

    obstacle->setPosition(p + Vec2(d * w * 0.5f + d, 0));
    if (Camera2D* camera = Camera2D::current) {
        // The bounds keep the left and bottom limits in the origin, the right and top ones in the size.
        const Rect b = camera->getBounds();
        const Rect limits(b.origin.x, b.origin.y, b.size.width - b.origin.x, b.size.height - b.origin.y);
        if (!obstacle->getRect().intersectsRect(limits)) return false;
    }
    bool blocked = false;
    for (const ContactInfo& c : engine->getContacts(obstacle, ContactFilterBoth)) {
        blocked = !c.colliderB->trigger || listedPartner(enemy, c.colliderB);
        if (blocked) break;
    }
    // The probes are asked, never registered: no contact of theirs is ever kept, so there is none
    // to forget (and forgetting would scan every kept contact twice a frame per walker).
    if (blocked) return false;

    ground->setPosition(p + Vec2(d * w * 0.5f, -h * 0.5f));
    const float probeTop = ground->getPosition().y + 1;
    bool onGround = false;
    for (const ContactInfo& c : engine->getContacts(ground, ContactFilterBoth)) {
        Collider* other = c.colliderB;
        if (!other->trigger) {
            // A top at or above the probe's own is a step or a wall at the feet.
            if (other->getPosition().y + other->getRect().size.height * 0.5f >= probeTop) {
                blocked = true;
                break;
            }
            onGround = true;
        }
        if (listedPartner(enemy, other)) {
            blocked = true;
            break;
        }
    }
    return onGround && !blocked;
}
