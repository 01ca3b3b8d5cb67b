// The borrowed forward probe and death burst of the crobz and the double spike.
#include "enemies/SisterEnemyStandIns.h"

#include "actors/NeoEnnemi.h"
#include "core/GameRandom.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

#include <cmath>

// Gives an enemy a look at the next step of its path and a trembling, shattering death. The probe
// holds two small colliders that are placed afresh and queried on every check, first ahead, then
// at the feet, and their contacts are dropped again afterwards. The death effects keep nothing:
// the trembling runs as an action on the enemy's sprite, and the shards live on without the enemy
// holding them.
USING_NS_CC;

namespace SisterEnemyStandIns {

namespace {

// A partner matches by its own tag or by its owner's type, so a hazard may be marked either way.
bool listed(const NeoEnnemi* enemy, const Collider* partner) {
    for (const std::string& tag : enemy->listedTypes)
        if (partner->hasTag(tag) || (partner->owner && partner->owner->isType(tag))) return true;
    return false;
}

} // namespace

ForwardProbe::~ForwardProbe() {
    CC_SAFE_RELEASE(obstacle);
    CC_SAFE_RELEASE(ground);
}

// Width and height count only on the first call for a slot; later calls return the same collider.
// The retain is what the destructor's release pays back.
Collider* ForwardProbe::probe(NeoEnnemi* enemy, Collider*& slot, float width, float height) {
    if (!slot) {
        slot = Collider::create(width, height, "CheckMove", "CheckMove", enemy);
        slot->ignoreList = {"Player", "Ennemi", "NPC"};
        if (!collectiblesBlock) slot->ignoreList.push_back("Collectible");
        slot->retain();
    }
    return slot;
}

// With the body's position at (100, 50), its size 40 x 24 and the heading right, the front probe
// is centred at x 121 and the foot probe at (120, 38). The foot's top is then 39: a floor with its
// top at 38 carries the enemy, while one at 39 or more blocks it.
bool ForwardProbe::check(NeoEnnemi* enemy) {
    Collider* body = enemy->collider;
    if (!body) return false;
    PhysicEngine* engine = PhysicEngine::getInstance();
    const Vec2 p = body->getPosition();
    const float w = body->getRect().size.width, h = body->getRect().size.height;
    const float d = static_cast<float>(enemy->moveDirection);

    Collider* front = probe(enemy, obstacle, 2, obstacleHeight);
    front->setPosition(p + Vec2(d * w * 0.5f + d, 0));
    if (Camera2D* camera = Camera2D::current) {
        // The bounds keep the left and bottom limits in the origin, the right and top in the size.
        const Rect b = camera->getBounds();
        // Corners are turned into a true width and height here: a left limit of 100 and a right
        // limit of 900 give a width of 800.
        const Rect limits(b.origin.x, b.origin.y, b.size.width - b.origin.x, b.size.height - b.origin.y);
        if (!front->getRect().intersectsRect(limits)) return false;
    }
    bool blocked = false;
    for (const ContactInfo& c : engine->getContacts(front, ContactFilterBoth)) {
        // Any solid blocks, but a trigger blocks only when it is listed. The loop breaks instead
        // of returning so that the contacts are still dropped below.
        blocked = !c.colliderB->trigger || listed(enemy, c.colliderB);
        if (blocked) break;
    }
    engine->forgetContacts(front);
    if (blocked) return false;

    Collider* foot = probe(enemy, ground, 2, 2);
    foot->setPosition(p + Vec2(d * w * 0.5f, -h * 0.5f));
    const float footTop = foot->getPosition().y + 1;
    bool solidGround = false;
    for (const ContactInfo& c : engine->getContacts(foot, ContactFilterBoth)) {
        const Collider* other = c.colliderB;
        if (!other->trigger) {
            // A step or a wall at the feet blocks like a wall ahead.
            if (other->getRect().getMaxY() >= footTop) {
                blocked = true;
                break;
            }
            // Ground alone does not end the search, since a later contact may still be a wall or a
            // hazard.
            solidGround = true;
        }
        if (listed(enemy, other)) {
            blocked = true;
            break;
        }
    }
    engine->forgetContacts(foot);
    return solidGround && !blocked;
}

// The trembling lasts 1 s in all. Each draw replaces the offset instead of adding to it, so the
// sprite cannot drift away.
void startShake(NeoEnnemi* enemy) {
    if (!enemy->sprite) return;
    auto step = CallFunc::create([enemy] {
        const int dx = GameRandom::next() % 5 - 2;
        const int dy = GameRandom::next() % 5 - 2;
        enemy->setSpriteOffset(static_cast<float>(dx), static_cast<float>(dy));
    });
    enemy->sprite->runAction(Repeat::create(Sequence::create(DelayTime::create(0.05f), step, nullptr), 20));
}

void burst(NeoEnnemi* enemy, const std::string& impact) {
    int left = 0, right = 0;
    for (int i = 0; i < 8; ++i) {
        const float dx = static_cast<float>(GameRandom::next() % 2 * 4 - 2);
        // Kept alive by the registry alone, like every shot.
        Projectile* shard = Projectile::createWithSprite(enemy->getPosition() + Vec2(dx, 8), "projectile", impact);
        if (!shard) continue;
        if (shard->sprite)
            shard->sprite->runAction(RepeatForever::create(RotateBy::create(0.6f, enemy->direction * 380.0f)));
        int side = GameRandom::next() % 2 * 2 - 1;
        (side < 0 ? left : right) += 1;
        // The counts follow the drawn sides, not the corrected ones. If the first six draws are
        // all left, the sixth makes `left` 6 and that shard, like the rest, flies right.
        if (left > 5)
            side = 1;
        else if (right > 5)
            side = -1;
        // Even shards fall near, odd ones fly farther: 0.4 to 1.29 across and 3.75 to 4.73 up,
        // against 1.4 to 2.29 and 4.75 to 5.73.
        const float w = i % 2 == 0 ? 0.4f : 1.4f;
        const float b = i % 2 == 0 ? 3.75f : 4.75f;
        const float vy = static_cast<float>(GameRandom::next() % 60) / 60 + b;
        const float vx = side * (static_cast<float>(GameRandom::next() % 90) / 100 + w);
        RigidBody* body = shard->body;
        if (!body) continue;
        body->gravity = true;
        body->direction = Vec2(2.0f * side, 2.1f);
        body->auxVector1 = Vec2(2, 2.1f);
        body->velocity = Vec2(vx, vy);
        // The sideways limit is the drawn speed itself, and with no deceleration each shard keeps
        // its own drift.
        body->maxVelocity = body->acceleration = body->auxVector2 = Vec2(std::fabs(vx), 6);
        body->deceleration = body->auxVector3 = Vec2::ZERO;
        body->copyToAirParameters();
    }
}

} // namespace SisterEnemyStandIns
