// The acid shot's flight, landing and removal.
#include "enemies/AcidProjectile.h"

#include "core/AnimationBuilder.h"
#include "core/GameGlobals.h"
#include "enemies/ShotRules.h"
#include "enemies/SoulProjectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Flies one drop of acid from its creation to its end. A drop is built at a given place and depth,
// then checked each update for having left play, while trigger contacts are judged by the shared
// shot rules. Leaving play and hitting something both queue the same removal, which ends in
// deactivate. A hit first leaves a motionless soul at the spot, which removes itself after 4 s.
USING_NS_CC;

AcidProjectile* AcidProjectile::create(Vec2 position, int zOrder) {
    auto* shot = new AcidProjectile();
    if (!shot->initAt(position, zOrder)) {
        delete shot;
        return nullptr;
    }
    shot->autorelease();
    return shot;
}

bool AcidProjectile::initAt(Vec2 position, int zOrder) {
    if (!GameObject::init()) return false;
    // The depth comes before setUp, which builds the sprite sheet's name from it; the position
    // sync comes after, once the collider and body exist.
    zDepth = zOrder;
    Node::setPosition(position);
    setUp();
    GameObject::syncPosition();
    return true;
}

bool AcidProjectile::setUp() {
    // With a difficulty bonus of 1 the drop does 3 damage.
    damage = 2 + difficultyBonus;
    hitsAnySolid = true;
    hitsSolidsWhileFalling = hitsPushables = removed = false;
    setName("Projectile");
    addType("Ennemi");
    addType("Projectile");
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    setSprite(Sprite::createWithSpriteFrameName("acid_0000.png"));
    if (sprite) {
        Animation* animation = buildAnimation("acid", "materialsSpriteSheet");
        animation->setDelayPerUnit(1.0f / 12);
        sprite->runAction(RepeatForever::create(Animate::create(animation)));
    }
    Collider* trigger = Collider::create(8, 8, "Projectile", "Projectile", this);
    trigger->ignoreList = {"NPC", "Ennemi", "Collectible", "Projectile", "Weapon"};
    setTriggerCollider(trigger);
    RigidBody* b = RigidBody::create();
    b->wholeMove = true;
    b->frozen = false;
    b->gravity = true;
    // A starting value of 2 on both axes for every speed field; the copy to the air parameters has
    // to follow the assignments to pick them up.
    b->direction = b->auxVector1 = b->velocity = b->maxVelocity = Vec2(2, 2);
    b->acceleration = b->auxVector2 = b->deceleration = Vec2(2, 2);
    b->copyToAirParameters();
    setRigidBody(b);
    return true;
}

void AcidProjectile::update(float dt) {
    GameObject::update(dt);
    if (ShotRules::outOfPlay(this)) queueShotEnd();
}

void AcidProjectile::onTriggerEnter(ContactInfo& contact) {
    if (removed) return;
    // A drop without a body counts as having no vertical speed.
    const float vy = body ? body->velocity.y : 0;
    const bool impact = ShotRules::isImpact(contact, vy, hitsAnySolid, hitsSolidsWhileFalling, hitsPushables);
    if (!impact) return;

    // The soul stays where the acid landed; the registry alone keeps it.
    const Vec2 at = triggerCollider ? triggerCollider->getPosition() : getPosition();
    if (SoulProjectile* soul = SoulProjectile::create(at, false, zDepth)) {
        soul->stopOnSolid = false;
        if (RigidBody* b = soul->body) {
            b->gravity = true;
            b->direction = b->auxVector1 = b->velocity = b->maxVelocity = Vec2::ZERO;
            b->acceleration = b->auxVector2 = b->deceleration = b->auxVector3 = Vec2::ZERO;
            b->copyToAirParameters();
        }
        // The landed soul lingers its full 4 s: the 4 s removal takes the place of its own life time.
        if (soul->sprite) soul->sprite->stopActionByTag(SoulProjectile::kLifeTimeTag);
        if (soul->sprite)
            soul->sprite->runAction(Sequence::create(DelayTime::create(4.0f),
                                                     CallFunc::create([soul] { soul->removeShot(); }), nullptr));
    }
    // The drop ends even when no soul could be created.
    queueShotEnd();
}

void AcidProjectile::remove() {
    // While paused this does nothing and leaves removed false, so a later call can still end the
    // shot. A direct call to deactivate skips this test.
    if (removed || paused) return;
    deactivate();
}

void AcidProjectile::deactivate() {
    ShotRules::retire(this);
    removed = true;
}

void AcidProjectile::queueShotEnd() {
    ShotRules::queueRemoval(this, [this] { remove(); });
}
