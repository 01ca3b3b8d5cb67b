// Hits, knock-back and death of the ordinary enemies.
#include "actors/NeoEnnemi.h"

#include "actors/EnemyCommon.h"
#include "actors/LootMakers.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "core/GameRun.h"
#include "effects/OneShotEffects.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <algorithm>

// Takes an enemy from a blow to its removal. A hit arrives through takeDamage, or through
// onWeaponHit, which weighs guard and defence first; both lower life, start the invulnerability
// time and may start a knock-back. At zero life die only disables the enemy; the visible death
// waits until updateBehaviour has run the knock-back out, or follows at once when there is none.
// The flags disabled and knockedBack and the value of life carry that state between the calls.
USING_NS_CC;

// The calls to init are qualified, so a subclass's own init is not reached from here. This class's
// values go in last and overwrite what the earlier set-up left in the same fields.
bool NeoEnnemi::initWithData(ValueMap& dictionary) {
    GameObject::initWithData(dictionary);
    NonPlayable::init();
    NeoEnnemi::init();
    return true;
}

bool NeoEnnemi::init() {
    setName("Ennemi");
    addType("Hittable");
    // Added last because the latest tag becomes the object's type.
    addType("Ennemi");
    life = maxLife = 1;
    attackPower = 1;
    defence = 0;
    disabled = false;
    invulnerabilityTimer = 0;
    invulnerabilityDuration = 0.5f;
    knockedBack = false;
    knockbackDistance = knockbackElapsed = knockbackDuration = 0;
    knockbackDirection = 0;
    guard = MotionState();
    extraCollider = nullptr;
    pushesOnTouch = false;
    stopOnKnockbackEnd = true;
    richLoot = false;
    return true;
}

void NeoEnnemi::syncPosition() {
    GameObject::syncPosition();
    EnemyCommon::addDifficultyBonus(this, attackPower);
}

void NeoEnnemi::syncBody(float dt) {
    GameObject::update(dt);
    extraUpdate();
}

void NeoEnnemi::updateBehaviour(float dt) {
    // Only the base behaviour stops for a disabled enemy. Blink and knock-back go on, or an enemy
    // killed during a push would never reach its death.
    if (!disabled) NonPlayable::updateBehaviour(dt);
    EnemyCommon::stepBlink(this, invulnerabilityTimer, dt);
    if (body && body->grounded) body->velocity.y = 0;
    if (knockedBack) {
        knockbackElapsed += dt;
        if (knockbackElapsed > knockbackDuration) {
            knockedBack = false;
            if (stopOnKnockbackEnd) moveDirection = 0;
            EnemyCommon::endKnockbackMotion(body);
            if (life == 0) {
                startDeath();
                return;
            }
        } else {
            if (body && !body->grounded && body->velocity.y > 0) body->velocity.y /= 1.4f;
            // Written again on each step after the base behaviour, so the knock-back decides the
            // direction while it lasts.
            moveDirection = knockbackDirection;
            if (body) {
                // The distance is spread over duration times 60 steps: 30 over 0.5 s gives a speed
                // of 1. The body's cap is set to the same value.
                const float speed = knockbackDistance / (knockbackDuration * 60);
                body->maxVelocity.x = speed;
                body->velocity.x = moveDirection * speed;
            }
        }
    }
    // A dead enemy plans nothing more: the extra AI step waits for the enemy to be enabled.
    if (!knockedBack && !disabled) updateAI(dt);
}

// Preset 1 takes the guard values, any other the hit values. A running knock-back is restarted
// from zero, so callers that must not prolong one check knockedBack first.
void NeoEnnemi::startKnockback(int preset) {
    knockbackDistance = preset == 1 ? guardKnockbackDistance : hitKnockbackDistance;
    knockbackDuration = preset == 1 ? guardKnockbackDuration : hitKnockbackDuration;
    knockedBack = true;
    knockbackElapsed = 0;
    knockbackDirection = EnemyCommon::awayFromPlayer(this);
}

void NeoEnnemi::takeDamage(int damage) {
    // A dead enemy is past hurting: no second death, knock-back or loot when blows keep coming.
    if (life <= 0 || invulnerabilityTimer > 0) return;
    // Worked out before life changes, since afterwards a fresh kill looks like an old one.
    const bool killed = life > 0 && life - damage <= 0;
    if (life > 0) {
        life = std::max(life - damage, 0);
        if (life == 0) die();
    }
    invulnerabilityTimer = invulnerabilityDuration;
    if (knockbackOnHit) startKnockback(0);
    // No knock-back to end: the death follows at once, so the enemy is never left dead but present.
    if (killed && !knockedBack) deathSequence();
}

// The blow must overlap the guard box and come from the faced side. Facing left at x 100, a weapon
// spanning 75 to 95 held by an attacker at 70 is stopped; with the attacker at 130 it is not.
bool NeoEnnemi::guardStops(const ContactInfo& contact) const {
    Collider* weapon = contact.colliderA && contact.colliderA->hasTag("Weapon") ? contact.colliderA : contact.colliderB;
    if (!weapon || !weapon->owner) return false;
    const Rect w = weapon->getRect();
    const Rect box(guard.guardCentre.x - guard.guardSize.x / 2, guard.guardCentre.y - guard.guardSize.y / 2,
                   guard.guardSize.x, guard.guardSize.y);
    if (!w.intersectsRect(box)) return false;
    const float attackerX = weapon->owner->getPositionX();
    const float x = getPositionX();
    if (guard.guardFacingRight == 0) return w.getMinX() < x && w.getMaxX() > attackerX && attackerX < x;
    if (guard.guardFacingRight == 1) return w.getMaxX() > x && w.getMinX() < attackerX && attackerX > x;
    return false;
}

int NeoEnnemi::onWeaponHit(ContactInfo& contact, int damage) {
    if (invulnerabilityTimer > 0) return HitIgnored;
    int d = damage;
    if (guard.guardUp && guardStops(contact)) {
        // Guard comes off before defence: damage 5 against guard 2 and defence 1 costs 2 life.
        // Guarded and too weak blows return without starting the invulnerability time.
        d = damage - guard.guardStrength;
        if (d < 1 || damage == guard.guardStrength) {
            if (knockbackOnGuard && !knockedBack) startKnockback(1);
            return HitGuarded;
        }
    }
    d -= defence;
    if (d < 1) return HitTooWeak;
    const bool lifeFell = life > 0;
    if (life > 0) {
        life = std::max(life - d, 0);
        if (life == 0) die();
    }
    invulnerabilityTimer = invulnerabilityDuration;
    // Unlike takeDamage, a hit during a knock-back lets the current one finish; if it kills, the
    // death comes when that push ends.
    if (knockbackOnHit && !knockedBack) startKnockback(0);
    if (lifeFell) {
        EnemyCommon::playHitEffect(this, contact);
        // Without a knock-back to end first, the death follows the killing blow at once.
        if (!knockedBack && life == 0) deathSequence();
    }
    return HitTaken;
}

// Replaces the default death, so no loot is scheduled here. The sprite stays visible for the
// knock-back.
void NeoEnnemi::die() {
    stopCurrentAction();
    disabled = true;
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (extraCollider) extraCollider->setEnabled(false);
}

void NeoEnnemi::vanish() {
    die();
    EnemyCommon::hide(this);
}

void NeoEnnemi::playDeathEffect() {
    SoundEngine::getInstance()->playEffect(43);
    switch (deathEffectSize) {
    case 0: deathEffectBig(); break;
    case 1: deathEffectMedium(); break;
    case 2: deathEffectSmall(); break;
    default: break;
    }
    if (richLoot) dropRichLoot();
}

void NeoEnnemi::deathEffectBig() { EnemyCommon::deathEffect(this, "death_big"); }
void NeoEnnemi::deathEffectMedium() { EnemyCommon::deathEffect(this, "death_medium"); }
void NeoEnnemi::deathEffectSmall() { EnemyCommon::deathEffect(this, "death_small"); }

void NeoEnnemi::deathSequence() {
    // Comes before vanish because the rich loot needs the sprite's parent and the enemy's
    // position.
    playDeathEffect();
    vanish();
    EnemyCommon::finishDeath(this, this);
}

void NeoEnnemi::dropDeathLoot(Vec2 position) {
    playFx("death_small", position, 8, 0.03125f);
    // One time in four an extra roll by dropChance and life orb bonus; the marble below is
    // requested regardless.
    if (GameRandom::next() % 4 == 0) dropLoot(position);
    LootMakers::dropMarble(position, 5, 5);
}

void NeoEnnemi::dropRichLoot() {
    Node* parent = sprite ? sprite->getParent() : nullptr;
    if (!parent) return;
    const Vec2 where = getPosition();
    // The spot is drawn when the burst is built, not when it fires. Draws of 40 and 50 give
    // offsets -14 and 14.
    auto burst = [this, where](float delay) {
        const int dx = GameRandom::next() % 36 - 18;
        const int dy = GameRandom::next() % 36;
        const Vec2 at = where + Vec2(dx, dy);
        return Sequence::create(DelayTime::create(delay), CallFunc::create([this, at] { dropDeathLoot(at); }), nullptr);
    };
    auto sound = [](float delay) {
        return Sequence::create(DelayTime::create(delay),
                                CallFunc::create([] { SoundEngine::getInstance()->playEffect(43); }), nullptr);
    };
    // The camera lives above the enemies: the run shakes it for them.
    if (GameRun* run = GameRun::running()) run->shakeCamera(Vec2(1, 2));
    // Run on the sprite's parent, so the delay does not hang on the enemy's own sprite. The run is
    // looked up again because it may have ended meanwhile.
    parent->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([] {
                                           if (GameRun* run = GameRun::running()) run->stopCameraShake();
                                       }),
                                       nullptr));
    parent->runAction(sound(0.15f));
    parent->runAction(sound(0.3f));
    parent->runAction(burst(0.15f));
    parent->runAction(burst(0.3f));
    parent->runAction(burst(0.15f));
}

void NeoEnnemi::reset() {
    NonPlayable::reset();
    life = maxLife;
    // The extra collider comes back switched off; whoever uses it must enable it again.
    if (extraCollider) extraCollider->setEnabled(false);
}

void NeoEnnemi::deactivate() {
    GameObject::deactivate();
    if (extraCollider) extraCollider->setEnabled(false);
}
