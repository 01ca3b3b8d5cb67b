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
    obstacleHeight = followBodyHeight ? 2 : settings.obstacleHeight;
    width = settings.width;
    gap = settings.gap;
    groundGap = settings.groundGap;
    obstacle = Collider::create(width, obstacleHeight, "CheckMove", "CheckMove", owner);
    ground = Collider::create(width, 2, "CheckMove", "CheckMove", owner);
    for (Collider* c : {obstacle, ground}) {
        c->ignoreList = ignored;
        c->retain();
    }
}

ForwardProbe::~ForwardProbe() {
    for (Collider* c : {obstacle, ground})
        c->release();
}

void ForwardProbe::orient(bool isVertical, Feet side) {
    vertical = isVertical;
    feet = side;
    obstacle->setRect(vertical ? Rect(0, 0, obstacleHeight, width) : Rect(0, 0, width, obstacleHeight));
    ground->setRect(vertical ? Rect(0, 0, 2, width) : Rect(0, 0, width, 2));
}

bool ForwardProbe::check(NeoEnnemi* enemy) {
    return checkSide(enemy, alongWalkDirection ? enemy->walkDirection : enemy->moveDirection);
}

bool ForwardProbe::checkSide(NeoEnnemi* enemy, int side) {
    Collider* main = enemy->collider;
    if (!main) return false;
    PhysicEngine* engine = PhysicEngine::getInstance();
    const float d = static_cast<float>(side);
    const Vec2 p = main->getPosition();
    const float w = main->getRect().size.width, h = main->getRect().size.height;
    if (followBodyHeight) obstacle->setRect(Rect(0, 0, width, std::max(h - 2, 1.0f)));
    // The way runs along `along`; `toFeet` points from the body's centre to the surface it holds.
    const Vec2 along = vertical ? Vec2(0, 1) : Vec2(1, 0);
    Vec2 toFeet(0, -1);
    switch (feet) {
    case Feet::Down: toFeet = Vec2(0, -1); break;
    case Feet::Up: toFeet = Vec2(0, 1); break;
    case Feet::Right: toFeet = Vec2(1, 0); break;
    case Feet::Left: toFeet = Vec2(-1, 0); break;
    }
    const float length = vertical ? h : w, across = vertical ? w : h;

    obstacle->setPosition(p + along * (d * (length * 0.5f + gap)));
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

    ground->setPosition(p + along * (d * (length * 0.5f + groundGap)) + toFeet * (across * 0.5f));
    // A solid whose edge away from the feet reaches the probe's own is a step or a wall at the
    // feet; on a floor, a top at or above the probe's top.
    auto awayEdge = [&toFeet](const Rect& r) {
        if (toFeet.y < 0) return r.getMaxY();
        if (toFeet.y > 0) return -r.getMinY();
        if (toFeet.x > 0) return -r.getMinX();
        return r.getMaxX();
    };
    const float probeEdge = awayEdge(ground->getRect());
    bool onGround = false;
    for (const ContactInfo& c : engine->getContacts(ground, ContactFilterBoth)) {
        Collider* other = c.colliderB;
        if (!other->trigger) {
            if (awayEdge(other->getRect()) >= probeEdge) {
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
