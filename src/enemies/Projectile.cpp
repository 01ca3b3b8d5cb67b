// The common enemy shot's flight, bursts and removal.
#include "enemies/Projectile.h"

#include "actors/LootMakers.h"
#include "actors/Hittable.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameGlobals.h"
#include "core/GameRandom.h"
#include "effects/OneShotEffects.h"
#include "enemies/ShotRules.h"
#include "objects/DestructibleFX.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"

#include <cmath>

// Builds and ends a straight-flying shot. The factories go through made to one of the init
// variants, which all meet in setUp; that builds the sprite, starts the life timer and calls init
// for the body, trigger and default flags. Contacts and update end the shot through queueShotEnd,
// which hands explode to ShotRules, while the timer calls explode itself. explode plays the burst
// and then deactivates the shot.
USING_NS_CC;

namespace {
// Shared tail of the factories: runs the given init on the new shot, deletes it on failure, and
// otherwise returns it autoreleased.
template <class Init> Projectile* made(Projectile* shot, Init init) {
    if (!init(shot)) {
        delete shot;
        return nullptr;
    }
    shot->autorelease();
    return shot;
}
} // namespace

Projectile* Projectile::create(Vec2 position) {
    return made(new Projectile(), [&](Projectile* p) { return p->initDefault(position); });
}

Projectile* Projectile::createWithSprite(Vec2 position, const std::string& spriteName, const std::string& impact) {
    return made(new Projectile(), [&](Projectile* p) { return p->initWithSprite(position, spriteName, impact); });
}

Projectile* Projectile::createWithSpeed(float lifetime, Vec2 position, const std::string& spriteName,
                                        const std::string& impact) {
    return made(new Projectile(),
                [&](Projectile* p) { return p->initWithSpeed(position, spriteName, impact, lifetime); });
}

bool Projectile::initDefault(Vec2 position) {
    impactEffect = "particule2_0000";
    return setUp(position, "projectile_0000.png", "projectile", 3.0f);
}

bool Projectile::initWithSprite(Vec2 position, const std::string& spriteName, const std::string& impact) {
    return initWithSpeed(position, spriteName, impact, 3.0f);
}

bool Projectile::initWithSpeed(Vec2 position, const std::string& spriteName, const std::string& impact,
                               float lifetime) {
    impactEffect = impact;
    std::string frame = spriteName + ".png";
    // The first name found in the frame cache wins, so a still image goes before the numbered
    // frames. If none is cached, `frame` keeps the plain ".png" name.
    for (const std::string& candidate : {spriteName + ".png", spriteName + "_0000.png", spriteName + "_0001.png"})
        if (SpriteFrameCache::getInstance()->getSpriteFrameByName(candidate)) {
            frame = candidate;
            break;
        }
    // Only a cached animation of two frames or more is looped; with one frame or none the shot
    // keeps its still image.
    Animation* cached = AnimationCache::getInstance()->getAnimation(spriteName);
    return setUp(position, frame, cached && cached->getFrames().size() > 1 ? spriteName : "", lifetime);
}

bool Projectile::setUp(Vec2 position, const std::string& frame, const std::string& animation, float lifetime) {
    if (!GameObject::init()) return false;
    // Node's own setter, since the body and trigger are made only in init below; syncPosition
    // follows once they exist.
    Node::setPosition(position);
    zDepth = 8;
    setSpriteSheet(true, "materialsSpriteSheet" + std::to_string(zDepth), "materialsSpriteSheet");
    setSprite(Sprite::createWithSpriteFrameName(frame));
    if (sprite) {
        if (!animation.empty()) {
            Animation* a = buildAnimation(animation, "materialsSpriteSheet");
            a->setDelayPerUnit(1.0f / 12);
            sprite->runAction(RepeatForever::create(Animate::create(a)));
        }
        // The timer runs on the sprite, beside the looping animation, and ends in the virtual
        // explode, so a subclass's burst is used here too.
        sprite->runAction(
            Sequence::create(DelayTime::create(lifetime), CallFunc::create([this] { explode(); }), nullptr));
    }
    // Named in full so that a subclass's init is not run from here. It resets every behaviour
    // flag, so a caller must set its options after create returns; impactEffect, set earlier, is
    // left alone.
    Projectile::init();
    syncPosition();
    return true;
}

bool Projectile::init() {
    RigidBody* b = RigidBody::create();
    b->direction = b->auxVector1 = b->velocity = b->maxVelocity = Vec2(4, 0);
    b->acceleration = b->auxVector2 = b->deceleration = Vec2(4, 0);
    b->copyToAirParameters();
    b->auxVector3 = b->airAuxVector3 = Vec2::ZERO;
    b->wholeMove = true;
    b->frozen = false;
    b->gravity = false;
    setRigidBody(b);
    Collider* trigger = Collider::create(6, 6, "Projectile", "Projectile", this);
    trigger->addTag("Weapon");
    setTriggerCollider(trigger);
    setName("Projectile");
    addType("Ennemi");
    addType("Projectile");
    capFallSpeed = false;
    maxFallSpeed = 2;
    burstOnSolid = true;
    burstOnLanding = dropsLifeOrb = burstOnPushable = smallBurstEffect = false;
    lastHitCollider = nullptr;
    guardable = true;
    // With a bonus of 0 the shot deals 1, with 2 it deals 3.
    damage = difficultyBonus + 1;
    return true;
}

void Projectile::update(float dt) {
    GameObject::update(dt);
    // Written again on each falling frame, to the ground and air limits alike, so a cap changed in
    // flight takes effect at the next update.
    if (capFallSpeed && body && body->velocity.y < 0) body->maxVelocity.y = body->airMaxVelocity.y = maxFallSpeed;
    if (ShotRules::outOfPlay(this)) queueShotEnd();
}

// Decides whether a contact bursts the shot. onTriggerStay calls it too, so it runs again while a
// touch lasts; lastHitCollider tells a first touch from a continued one. Triggers, enemies and the
// heroine are passed over before anything is recorded.
void Projectile::onTriggerEnter(ContactInfo& contact) {
    Collider* other = contact.colliderB;
    if (!other || other->trigger) return;
    if (other->owner && (other->owner->isType("Ennemi") || other->owner->isType("Player"))) return;
    const bool falling = body && body->velocity.y < 0;
    // The bottom edge comes from the contact's own position for the shot, not from where it is
    // now.
    const float bottomBefore = contact.positionA.y - contact.colliderA->getRect().size.height / 2;
    // A landing needs a fall onto something while no earlier contact is held, so sliding down a
    // wall does not turn into one. The top may stand up to 5 px above the shot's bottom: with the
    // 6 px trigger at y 100 the bottom is 97, and a top below 102 counts.
    const bool landing = !lastHitCollider && !burstOnSolid && burstOnLanding && falling &&
                         other->getRect().getMaxY() < bottomBefore + 5;
    // With burstOnSolid set, every contact that gets this far bursts. With it clear, a landing
    // does, or a pushable owner if burstOnPushable is set.
    bool burst = burstOnSolid;
    if (landing)
        burst = true;
    else if (burstOnPushable)
        burst = (other->owner && other->owner->isType("Pushable")) || burstOnSolid;
    // Recorded even when the shot flies on, which blocks a landing until this contact ends.
    lastHitCollider = other;
    if (!burst) return;
    if (dropsLifeOrb) maybeDropLifeOrb();
    if (smallBurstEffect) playFx("death_small", getPosition() + Vec2(0, 12), 100, 0.03125f);
    queueShotEnd();
}

void Projectile::onTriggerExit(ContactInfo& contact) {
    // Leaving some other collider must not clear the one still held.
    if (contact.colliderB == lastHitCollider) lastHitCollider = nullptr;
}

// The tests run from low life up, so the first match gives the best chance. With 8 containers:
// life 1 gives 16, 3 gives 12, 7 gives 8, 11 gives 6, 15 gives 4, and a full 16 gives 0.
int Projectile::lifeOrbChance(int life, int containers) {
    if (life < containers / 4) return 16;
    if (life < containers / 2) return 12;
    if (life < containers) return 8;
    if (1.5f * containers > life) return 6;
    if (life < 2 * containers) return 4;
    return 0;
}

void Projectile::maybeDropLifeOrb() {
    // The draw runs from 0 to 100, so a chance of 16 passes on 0 to 15, and a chance of 0 never
    // passes.
    if (GameRandom::next() % 101 >= lifeOrbChance(Interface::life, Interface::heartContainers)) return;
    int near = 0;
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("LifeOrb") && o->roomId == roomId && std::fabs(o->getPositionX() - getPositionX()) <= 300 &&
            std::fabs(o->getPositionY() - getPositionY()) <= 50)
            ++near;
    // Five orbs nearby in the same room still allow another; six do not.
    if (near > 5) return;
    // The same big-orb rule as every other life orb: by the heroine's life.
    LootMakers::dropLifeOrb(getPosition(), Hittable::drawBigLifeOrb());
}

void Projectile::explode() {
    // A shot already marked for removal does not burst again, and a paused one stays as it is.
    if (markedForRemoval || paused) return;
    Camera2D* camera = Camera2D::current;
    // Without a camera the zoom counts as 1 and the centre is the shot itself, so the sound plays.
    // At zoom 2 the half view is 160 by 90 px, and a 12 px wide shot is heard until its centre is
    // 166 px away sideways.
    const float z = camera && camera->zoom > 0 ? camera->zoom : 1.0f;
    const Vec2 c = camera ? camera->getPosition() : getPosition();
    if (std::fabs(getPositionX() - c.x) - objectSize.width / 2 <= 320 / z &&
        std::fabs(getPositionY() - c.y) - objectSize.height / 2 <= 180 / z)
        SoundEngine::getInstance()->playEffect(47);
    if (!impactEffect.empty()) DestructibleFX::create(DestructibleFX::kLayer, getPosition(), impactEffect);
    deactivate();
}

void Projectile::queueShotEnd() {
    ShotRules::queueRemoval(this, [this] { explode(); });
}

void Projectile::deactivate() { ShotRules::retire(this); }
