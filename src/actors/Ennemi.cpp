// The slime base: sensors, hits, knock-back and death.
#include "actors/Ennemi.h"

#include "actors/EnemyCommon.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <algorithm>

// Runs an enemy from blow to removal and leaves its choices to derived classes. On a frame,
// updateBehaviour brings the sensors to the body, steps the blink, and then plays the knock-back
// or calls updateAI. A blow through onWeaponHit lowers life and starts blink and knock-back
// together; at life 0 die disables the enemy, and startDeath follows when the knock-back is over.
// onTriggerEnter records what is touched under the sensor index held in probeIndex.
USING_NS_CC;

Ennemi::~Ennemi() {
    for (Collider*& sensor : sensors) {
        if (!sensor) continue;
        PhysicEngine::getInstance()->forgetContacts(sensor);
        sensor->release();
        sensor = nullptr;
    }
}

bool Ennemi::initWithData(ValueMap& dictionary) {
    GameObject::initWithData(dictionary);
    // Both calls name their class, so an override of init in a derived class does not run from
    // here. Ennemi::init comes last, so its name and values stand.
    NonPlayable::init();
    Ennemi::init();
    return true;
}

bool Ennemi::init() {
    setName("Ennemi");
    addType("Ennemi");
    addType("NPC");
    life = maxLife = 1;
    attackPower = 1;
    secondaryPower = 0;
    hurtsOnTouch = false;
    disabled = false;
    invulnerabilityTimer = 0;
    invulnerabilityDuration = 0.5f;
    deathEffectSize = 2;
    knockedBack = false;
    knockbackElapsed = 0;
    knockbackDuration = 0.17f;
    knockbackDirection = 0;
    probeIndex = -1;
    sensorNames = {"EnnemiTop", "EnnemiTopFront", "EnnemiFront", "EnnemiBottomFront", "EnnemiBottomBottomFront",
                   "EnnemiBottom"};
    // An index means the same sensor in the names, offsets, flags and colliders; keep their orders
    // alike.
    sensorOffsets = {Vec2(0, 24), Vec2(24, 24), Vec2(24, 0), Vec2(24, -24), Vec2(24, -48), Vec2(0, -24)};
    // All six, not only the first: a slime never reads a flag left over from nothing.
    sensorGround.fill(false);
    sensorHazard.fill(false);
    return true;
}

void Ennemi::syncPosition() {
    GameObject::syncPosition();
    EnemyCommon::addDifficultyBonus(this, attackPower);
}

void Ennemi::updateBehaviour(float dt) {
    for (Collider* sensor : sensors)
        if (sensor) sensor->setPosition(getPosition());
    EnemyCommon::stepBlink(this, invulnerabilityTimer, dt);
    if (body && body->grounded) body->velocity.y = 0;
    if (knockedBack) {
        knockbackElapsed += dt;
        // k runs from 0 to 1 over 0.17 s. At 0.085 s it is 0.5: the speed is 0.5 * 3.5 = 1.75 and
        // the limit 3.5 - 0.5 = 3, so the limit does not cut the push short.
        const float k = knockbackElapsed / knockbackDuration;
        if (knockbackElapsed > knockbackDuration) {
            knockedBack = false;
            moveDirection = 0;
            EnemyCommon::endKnockbackMotion(body);
            if (life == 0) {
                startDeath();
                return;
            }
        } else {
            if (body && !body->grounded && body->velocity.y > 0) body->velocity.y /= 1.4f;
            moveDirection = knockbackDirection;
            if (body) {
                body->auxVector1.x = 3.5f - k;
                body->maxVelocity.x = 3.5f - k;
                body->velocity.x = (1 - k) * moveDirection * 3.5f;
            }
        }
    } else if (life == 0 && disabled && invulnerabilityTimer < -1) {
        // Covers a disabled enemy that has no knock-back running: with the 0.5 s window, death
        // comes a little over 1.5 s after the blow.
        startDeath();
        return;
    }
    if (!knockedBack) updateAI(dt);
}

void Ennemi::updateFacing(float) {
    applyFacing();
    for (Collider* sensor : sensors)
        if (sensor) PhysicEngine::getInstance()->forgetContacts(sensor);
}

void Ennemi::updateAI(float) {
    if (planNow) onActionFinished();
}

void Ennemi::onTriggerEnter(ContactInfo& contact) {
    if (!contact.colliderA || !contact.colliderA->trigger || !contact.colliderA->hasTag("EnnemiIA")) return;
    if (probeIndex < 0 || probeIndex >= kSensorCount) return;
    // Flags are raised here and never lowered. A solid collider whose owner is a HitZone raises
    // both. colliderB must not be null.
    if (!contact.colliderB->trigger) sensorGround[probeIndex] = true;
    PhysicsOwner* other = contact.colliderB->owner;
    if (other && (other->isType("DeadZone") || other->isType("HitZone"))) sensorHazard[probeIndex] = true;
}

bool Ennemi::takeBlow(int damage) {
    // Read before the blow, so it tells whether there was life to lose; an enemy already at 0 is
    // still knocked back but shows no hit effect.
    const bool lifeFell = life > 0;
    if (life > 0) {
        life = std::max(life - damage, 0);
        if (life == 0) die();
    }
    invulnerabilityTimer = invulnerabilityDuration;
    startKnockback();
    return lifeFell;
}

int Ennemi::onWeaponHit(ContactInfo& contact, int damage) {
    if (invulnerabilityTimer > 0) return 3;
    if (takeBlow(damage)) EnemyCommon::playHitEffect(this, contact);
    return 0;
}

void Ennemi::startKnockback() {
    knockedBack = true;
    knockbackElapsed = 0;
    // Fixed at the blow, so her crossing over during the push does not turn it.
    knockbackDirection = EnemyCommon::awayFromPlayer(this);
}

void Ennemi::die() {
    stopCurrentAction();
    // The main collider stays on until the delayed step of finishDeath, so the body can still meet
    // the ground during the knock-back.
    if (triggerCollider) triggerCollider->setEnabled(false);
    disabled = true;
}

void Ennemi::vanish() {
    die();
    EnemyCommon::hide(this);
}

void Ennemi::playDeathEffect() { EnemyCommon::playDeathEffect(this, deathEffectSize); }
void Ennemi::deathEffectBig() { EnemyCommon::deathEffect(this, "death_big"); }
void Ennemi::deathEffectMedium() { EnemyCommon::deathEffect(this, "death_medium"); }
void Ennemi::deathEffectSmall() { EnemyCommon::deathEffect(this, "death_small"); }

void Ennemi::deathSequence() {
    playDeathEffect();
    vanish();
    EnemyCommon::finishDeath(this, this);
}

void Ennemi::reset() {
    NonPlayable::reset();
    life = maxLife;
}
