// Tara's fight in its fixed order: the standing cycle of volleys and spore showers, the blows on
// its gem, tail and eye, the collapse, the broken back gem with its rune word, the open eye and the
// end of a stage. Every phase starts by closing the zones, which ends the script before it.
#include "bosses/Tara.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameGlobals.h"
#include "core/GameRandom.h"
#include "effects/OneShotEffects.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"

#include <cmath>

// Runs Tara's fight as cocos2d action scripts, one list of timed steps per phase. startCycle
// repeats itself until the gem breaks; collapse then opens the tail, onTailBroken asks for the
// rune word, exposeEye opens the eye, and endStage starts a harder round or hands over to the
// death sequence. A window that runs out leads back to startCycle through appendGetUp. Phases run
// under cycleActionTag and hit reactions under reactionActionTag, so a blow that breaks nothing
// plays beside the running phase.
USING_NS_CC;

namespace {
constexpr float kFxFrame = 1.0f / 32;
constexpr int kFxLayer = 100;
constexpr int kSporeShowers = 10;

void shakeOn(Vec2 amplitude) {
    if (Camera2D* camera = Camera2D::current) {
        camera->setShake(true);
        camera->setShakeAmplitude(amplitude);
    }
}

void shakeOff() {
    if (Camera2D* camera = Camera2D::current) camera->setShake(false);
}

// A zone broken: the medium burst with a small one just above it.
void burstAt(Vec2 position) {
    playFx("death_medium", position, kFxLayer, kFxFrame);
    playFx("death_small", position + Vec2(0, 2), kFxLayer, kFxFrame);
}
} // namespace

Tara::StageValues Tara::stageValues(int stage) {
    if (stage <= 0) return {7, 0.4f, 0.85f, 0};
    if (stage == 1) return {14, 0.35f, 0.65f, 3};
    return {21, 0.3f, 0.45f, 6};
}

// The list needs at least one step: cocos2d makes no Sequence from an empty one, and setTag would
// go through null. runAction adds and does not replace, so an older script under the same tag runs
// on unless the caller has ended it first.
void Tara::runTagged(Vector<FiniteTimeAction*>& steps, int tag) {
    Action* script = Sequence::create(steps);
    script->setTag(tag);
    runAction(script);
}

void Tara::shake(float seconds, Vec2 amplitude) {
    runAction(Sequence::create(call([amplitude] { shakeOn(amplitude); }), wait(seconds), call([] { shakeOff(); }),
                               nullptr));
}

// Callers add these steps last: the closing startCycle begins a new script, and a step after it
// would be cut off or run against the new cycle.
void Tara::appendGetUp(Vector<FiniteTimeAction*>& steps) {
    steps.pushBack(call([this] { playAnimation(TaraGetUp, false); }));
    steps.pushBack(wait(duration(TaraGetUp)));
    steps.pushBack(call([this] { setCrouched(false); }));
    steps.pushBack(call([this] { startCycle(); }));
}

// --- the standing cycle -----------------------------------------------------------------------------

void Tara::startCycle() {
    // Has to come before runTagged below, because closing the zones ends running scripts and would
    // take the new one with it.
    closeZones();
    if (player) {
        const bool faceLeft = getPositionX() > player->getPositionX();
        setFlipX(faceLeft);
        if (platformObject) platformObject->setFlipX(faceLeft);
    }
    if (gemZone) {
        gemZone->setEnabled(true);
        gemZone->trigger = false;
    }
    // The shot count and pauses are read once and the whole script is laid out from them. Looping
    // by a fresh startCycle, not RepeatForever, lets the next round pick up a raised stage and
    // face the player again.
    const StageValues values = stageValues(stage);
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(call([this] { setCrouched(false); }));
    steps.pushBack(call([this] { playAnimation(TaraDefStand, true); }));
    steps.pushBack(wait(5.0f));
    steps.pushBack(call([this] { playAnimation(TaraOpenMouth, false); }));
    steps.pushBack(wait(duration(TaraOpenMouth)));
    steps.pushBack(call([this] { playAnimation(TaraShoot, true); }));
    for (int i = 0; i < values.shots; ++i) {
        steps.pushBack(wait(0.1f));
        steps.pushBack(call([this] { shootProjectile(); }));
        steps.pushBack(wait(values.shotPause));
    }
    steps.pushBack(wait(0.3f));
    steps.pushBack(call([this] { playAnimation(TaraPreGemStand, false); }));
    steps.pushBack(wait(duration(TaraPreGemStand)));
    steps.pushBack(call([this] { setGemOpen(true); }));
    steps.pushBack(call([this] { playAnimation(TaraGemStand, true); }));
    for (int i = 0; i < kSporeShowers; ++i) {
        steps.pushBack(wait(0.15f));
        steps.pushBack(call([this] { throwSpores(); }));
        steps.pushBack(wait(values.sporePause));
    }
    steps.pushBack(wait(0.6f));
    steps.pushBack(call([this] { setGemOpen(false); }));
    steps.pushBack(call([this] { startCycle(); }));
    runTagged(steps, cycleActionTag);
}

void Tara::shootProjectile() {
    playSound(AudioStrut::blob_shoot);
    // One sign mirrors both the starting offset and the flight: with flipX set the shot starts at
    // x - gemRect.origin.x and flies at -5, otherwise at x + gemRect.origin.x and flies at 5.
    const float m = flipX ? -1.0f : 1.0f;
    const float lift = GameRandom::next() % 2 == 0 ? 12.0f : 0.0f;
    Projectile* shot =
        Projectile::createWithSprite(getPosition() + Vec2(m * gemRect.origin.x, -112 + lift), "tara_projectile", "");
    if (!shot) return;
    shot->damage = 3 + difficultyBonus;
    shot->smallBurstEffect = true;
    shot->setFlipX(!flipX);
    if (shot->body) {
        shot->body->direction.x = 5 * m;
        shot->body->maxVelocity.x = 5;
    }
    shot->addType("BossElement");
}

void Tara::throwSpores() {
    playSound(AudioStrut::blob_shoot);
    // A non-negative draw gives 7 to 11 spores before extraSpores is added; with 6 extra, a shower
    // has 13 to 17.
    const int count = GameRandom::next() % 5 + 7 + stageValues(stage).extraSpores;
    for (int i = 0; i < count; ++i) {
        const Vec2 at = getPosition() + Vec2(static_cast<float>(GameRandom::next() % 2 * 4 - 2), 12);
        Projectile* spore = Projectile::createWithSpeed(8, at, "tara_spore", "");
        if (!spore) continue;
        spore->smallBurstEffect = true;
        spore->burstOnSolid = false;
        spore->burstOnLanding = true;
        spore->dropsLifeOrb = true;
        spore->addType("BossElement");
        // Her blade passes through a spore: only the ground ends it.
        spore->guardable = false;
        RigidBody* b = spore->body;
        if (!b) continue;
        b->gravity = true;
        b->wholeMove = false;
        const float side = GameRandom::next() % 2 == 0 ? -1.0f : 1.0f;
        // Remainders of 0 to 134 give an upward speed of 3.75 to about 5.98; the side speed below
        // runs from 1.75 to about 6.07 before side gives it a sign.
        const float vy = static_cast<float>(GameRandom::next() % 135) / 60.0f + 3.75f;
        const float vx = (static_cast<float>(GameRandom::next() % 390) / 90.0f + 1.75f) * side;
        // Limits, acceleration and deceleration take the side speed without its sign; only
        // velocity keeps it. At vx = -3 the limit is 3 and the deceleration 0.025, a 120th of it.
        const float ax = std::fabs(vx);
        b->direction = Vec2(0, 1.2f);
        b->velocity = Vec2(vx, vy);
        b->maxVelocity = Vec2(ax, 5.5f);
        b->acceleration = Vec2(ax, 5.5f);
        b->auxVector2 = Vec2(ax, 5.5f);
        b->deceleration = Vec2(ax / 120, 0);
        b->auxVector3 = Vec2(ax / 120, 0);
        b->copyToAirParameters();
        spore->capFallSpeed = true;
        spore->maxFallSpeed = 2.0f;
    }
}

// --- blows on the zones ----------------------------------------------------------------------------

void Tara::onGemHit() {
    // The blow counts at once, but its outcome is settled after the hurt animation, in the
    // reaction script. The breaking blow closes the zones first, which stops the cycle, so no
    // spore shower cuts into the wait before collapse.
    if (!takeZoneHit()) return;
    ++gemHits;
    if (gemHits >= gemHitsNeeded) {
        closeZones();
        // Clamped because the script below tests for equality: a count past gemHitsNeeded would
        // not lead to collapse.
        gemHits = gemHitsNeeded;
        if (gemZone) gemZone->setEnabled(false);
        if (player) player->knockBack(78 * (getPositionX() > player->getPositionX() ? -1 : 1));
        playSound(AudioStrut::player_monsterdie);
        playSound(AudioStrut::hitboss);
        if (gemZone) burstAt(gemZone->getPosition());
        // Every shot in play bursts with it, whoever threw it.
        const std::vector<GameObject*> listed = GameObject::allObjects;
        // The loop walks a copy of allObjects, so effects joining the list or shots leaving it
        // during these calls cannot upset the iteration.
        for (GameObject* object : listed)
            if (auto* shot = dynamic_cast<Projectile*>(object)) {
                playFx("death_small", shot->getPosition(), kFxLayer, kFxFrame);
                shot->queueShotEnd();
            }
    }
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(call([this] { playAnimation(TaraHitGem, false); }));
    steps.pushBack(wait(duration(TaraHitGem)));
    steps.pushBack(call([this] {
        if (gemHits == gemHitsNeeded)
            collapse();
        else
            playAnimation(TaraGemStand, true);
    }));
    runTagged(steps, reactionActionTag);
}

// There is no hurt animation here, so the script is a single instant step. Going through runTagged
// still moves the outcome out of the call that reported the hit and into a later action update.
void Tara::onTailHit() {
    if (!takeZoneHit()) return;
    ++tailHits;
    if (tailHits >= tailHitsNeeded) {
        closeZones();
        tailHits = tailHitsNeeded;
    }
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(call([this] {
        if (tailHits == tailHitsNeeded)
            onTailBroken();
        else
            playAnimation(TaraCrouchStand, true);
    }));
    runTagged(steps, reactionActionTag);
}

void Tara::onEyeHit() {
    if (!takeZoneHit()) return;
    ++eyeHits;
    if (eyeHits >= eyeHitsNeeded) {
        closeZones();
        if (eyeZone) eyeZone->setEnabled(false);
        eyeHits = eyeHitsNeeded;
    }
    // The camera shakes for three quarters of the hurt animation and rests for the last: 0.6 s and
    // 0.2 s of a 0.8 s one. The two waits must add up to the full length, so that the outcome
    // comes as the animation ends.
    shakeOn(Vec2(1, 2));
    playSound(AudioStrut::hitboss);
    const float hurt = duration(TaraHitWeak);
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(call([this] { playAnimation(TaraHitWeak, false); }));
    steps.pushBack(wait(0.75f * hurt));
    steps.pushBack(call([] { shakeOff(); }));
    steps.pushBack(wait(0.25f * hurt));
    steps.pushBack(call([this] {
        if (eyeHits == eyeHitsNeeded)
            endStage();
        else
            playAnimation(TaraWeak, true);
    }));
    runTagged(steps, reactionActionTag);
}

// --- the phases ------------------------------------------------------------------------------------

void Tara::collapse() {
    // Gives the player kWindow seconds to break the tail. If that succeeds, onTailHit closes the
    // zones, which ends this script before its get-up steps; if not, the script shuts the tail
    // zone itself and Tara rises for a new cycle.
    closeZones();
    // Times both the script and the separate landing shake: with a fall of 2 s the shake starts at
    // 1.0 s, the impact sounds at 1.5 s and the shake stops at 2.7 s.
    const float fall = duration(TaraFall);
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(call([this] { playAnimation(TaraFall, false); }));
    steps.pushBack(wait(fall));
    steps.pushBack(call([this] { setCrouched(true); }));
    steps.pushBack(call([this] { playAnimation(TaraCrouchStand, true); }));
    steps.pushBack(call([this] {
        if (tailZone) tailZone->setEnabled(true);
    }));
    steps.pushBack(wait(kWindow));
    steps.pushBack(call([this] {
        if (tailZone) tailZone->setEnabled(false);
        if (Collider* platform = platformCollider()) platform->setEnabled(false);
        if (eyeZone) eyeZone->setEnabled(false);
    }));
    appendGetUp(steps);
    runTagged(steps, cycleActionTag);
    // The ground shakes as the body lands.
    runAction(Sequence::create(wait(0.5f * fall), call([] { shakeOn(Vec2(2, 4)); }), wait(0.25f * fall),
                               call([] { playSound(AudioStrut::guardian_punchimpact); }), wait(1.2f), call([] { shakeOff(); }),
                               nullptr));
}

// The word is registered only after the gem's death animation, and the timeout takes it back
// before Tara gets up, so the answer is open for kWindow seconds and not during the next cycle.
void Tara::onTailBroken() {
    closeZones();
    playSound(AudioStrut::player_monsterdie);
    playSound(AudioStrut::hitboss);
    if (tailZone) burstAt(tailZone->getPosition());
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(call([this] { playAnimation(TaraBackGemDie, false); }));
    steps.pushBack(wait(duration(TaraBackGemDie)));
    steps.pushBack(call([this] { playAnimation(TaraCrouchStandNoGem, true); }));
    steps.pushBack(call([this] { registerEnigma(); }));
    steps.pushBack(wait(kWindow));
    steps.pushBack(call([this] {
        dropEnigma();
        if (Collider* platform = platformCollider()) platform->setEnabled(false);
        if (eyeZone) eyeZone->setEnabled(false);
    }));
    appendGetUp(steps);
    runTagged(steps, cycleActionTag);
    // Asked for twice, as the burst's own sound is; the sound engine lets one through.
    playSound(AudioStrut::player_monsterdie);
    shake(0.8f, Vec2(1, 2));
}

void Tara::registerEnigma() {
    // Found again by its id when the answer comes: a Tara gone from the world by then hears nothing.
    Musicom::registerEnigma(
        id,
        [owner = id] {
            if (auto* tara = dynamic_cast<Tara*>(ObjectRegistry::findObjectById(owner))) tara->onEnigmaSolved();
        },
        nullptr, false, true, false, kAnswer);
}

void Tara::dropEnigma() {
    if (Musicom::isEnigmaRegistered(id)) Musicom::unregisterEnigma(id);
}

void Tara::onEnigmaSolved() {
    // The board answers a little after the word is typed: a window that closed meanwhile, or a
    // fight that was reset, has taken the word back, and the answer comes too late.
    if (!Musicom::isEnigmaRegistered(id)) return;
    // Taken back before the eye opens, so a second answer stops at the check above.
    dropEnigma();
    exposeEye();
}

void Tara::exposeEye() {
    // Also ends the rune word's script, whose timeout would otherwise make Tara get up while the
    // eye is open.
    closeZones();
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(call([this] { playAnimation(TaraUnspiked, false); }));
    steps.pushBack(wait(duration(TaraUnspiked)));
    steps.pushBack(call([this] { setEyeOpen(true); }));
    steps.pushBack(call([this] { playAnimation(TaraWeak, true); }));
    steps.pushBack(wait(kWindow));
    steps.pushBack(call([this] {
        setEyeOpen(false);
        if (Collider* platform = platformCollider()) platform->setEnabled(false);
        if (eyeZone) eyeZone->setEnabled(false);
    }));
    appendGetUp(steps);
    runTagged(steps, cycleActionTag);
}

// The stage is raised before the check. Were kStages 3, a broken eye at stage 0 or 1 would lead
// back to the cycle, which then reads the new stage's values, and one at stage 2 to the death
// sequence.
void Tara::endStage() {
    closeZones();
    ++stage;
    if (stage >= kStages) {
        playDeathSequence();
        return;
    }
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(call([this] {
        if (Collider* platform = platformCollider()) platform->setEnabled(false);
    }));
    appendGetUp(steps);
    runTagged(steps, cycleActionTag);
    playSound(AudioStrut::vivazed_hurt);
    shake(1.0f, Vec2(1, 2));
}
