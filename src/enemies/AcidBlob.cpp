// The acid blob's guard, stomp guard, shots and burst.
#include "enemies/AcidBlob.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "enemies/AcidProjectile.h"
#include "enemies/BlobSenses.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

#include <cmath>

// Adds the guard to HoppingBlob's states, which has two ways in. A guard chosen by startState
// blinks first, closes after 0.6 s and may spit; one forced by react through startGuard is closed
// from the outset and does not spit. stepMove times both and clears the shared flags at the end,
// and onWeaponHit reads guarding to turn hits away. spit and burst both take their projectiles
// from makeShot.
USING_NS_CC;

const float AcidBlob::animationFps[6] = {20, 1 / 0.03f, 20, 1 / 0.03f, 1 / 0.03f, 1 / 0.03f};
const bool AcidBlob::animationLoops[6] = {true, true, false, false, false, true};
const float AcidBlob::baseWeights[5] = {15, 35, 15, 25, 15};

namespace {

// Seconds on the guard's timer. The shortest drawn guard, 2.1 s, reaches the first three; the
// later ones need a longer guard.
const float kSpitInstants[] = {1.1f, 1.55f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f, 6};

// AcidBlob keeps a reference to this record, not a copy, so it has to outlive the blobs. The last
// value is spits.
const AcidBlob::Kind kAcidKind{
    {"AcidBlob", AcidBlob::animationNames, AcidBlob::animationFps, AcidBlob::animationLoops, 6, 3, 2,
     AcidBlob::baseWeights, 5, AcidBlob::Guard, AcidBlob::usualStandDuration, AcidBlob::usualHopForward, 28, 18, 18, false,
     true, true, Color3B(81, 95, 26)},
    true,
};

} // namespace

AcidBlob::AcidBlob() : AcidBlob(kAcidKind) {}

AcidBlob* AcidBlob::create(ValueMap& data, LightingShader* lighting) {
    auto* blob = new AcidBlob();
    if (!blob->initWithData(data, lighting)) {
        delete blob;
        return nullptr;
    }
    blob->autorelease();
    return blob;
}

void AcidBlob::onKnockedBack() { guarding = spitEnabled = touchActive = false; }

void AcidBlob::startGuard(float duration) {
    // This clears guarding, spitEnabled and touchActive, so it has to run before they are set
    // below.
    stopCurrentAction();
    setBigTouchBox(true);
    guarding = true;
    spitEnabled = false;
    touchActive = true;
    moveDirection = 0;
    stateDuration = duration;
    stateTimer = 0;
    target = Vec2(kNoTarget, kNoTarget);
    state = Guard;
    playSound(50);
}

void AcidBlob::react() {
    // The heroine dropping onto the blob makes it guard at once.
    GameObject* hero = EnemyCommon::findPlayer();
    if (!hero) return;
    RigidBody* heroBody = hero->body;
    const Vec2 h = hero->getPosition();
    const float x = getPositionX();
    const float dirX = heroBody ? heroBody->direction.x : 0;
    // Near means within 72 px and either almost overhead or heading for the blob: with the heroine
    // at x 100 and the blob at 140, moving right counts and moving left does not.
    const bool approaching = h.distance(getPosition()) < 72 &&
                             (std::fabs(h.x - x) < 12 || (dirX > 0 && x > h.x) || (dirX < 0 && x < h.x));
    if (approaching && heroBody) {
        // playerFalling still holds the previous result here, so one fall starts one guard instead
        // of restarting it on each frame.
        if (heroBody->velocity.y < 0 && !playerFalling && !heroBody->grounded)
            startGuard(static_cast<float>(GameRandom::next() % 25) / 10 + 1.5f);
        playerFalling = !heroBody->grounded && heroBody->velocity.y < 0;
    }
}

void AcidBlob::stepMove(float dt) {
    if (state != Guard) {
        HoppingBlob::stepMove(dt);
        return;
    }
    if (spitEnabled) {
        // The window includes its start but not its end, so steps that follow on do not fire an
        // instant twice: at timer 1.09 with dt 0.02, 1.1 fires. It must be tested before the timer
        // advances.
        for (float instant : kSpitInstants)
            if (stateTimer <= instant && instant < stateTimer + dt) {
                spit();
                break;
            }
    }
    stateTimer += dt;
    // 0.6 s is the length of the blink, 5 times 0.12 s. Until then hits still reach
    // Ennemi::onWeaponHit. A forced guard has both flags set already and skips this.
    if (!guarding && !touchActive && stateTimer > 0.6f) {
        guarding = touchActive = true;
        setBigTouchBox(true);
        playSound(50);
    }
    if (stateTimer >= stateDuration) {
        stateDone = true;
        guarding = spitEnabled = touchActive = false;
        setBigTouchBox(false);
    }
}

void AcidBlob::startState(int chosen) {
    if (chosen != Guard) {
        HoppingBlob::startState(chosen);
        return;
    }
    guarding = false;
    spitEnabled = kind.spits;
    touchActive = false;
    moveDirection = 0;
    stateDuration = static_cast<float>(GameRandom::next() % 25) / 10 + 2.1f;
    stateTimer = 0;
    target = Vec2(kNoTarget, kNoTarget);
    if (sprite) {
        Action* blink = Repeat::create(Sequence::create(TintTo::create(0, 255, 0, 0), DelayTime::create(0.06f),
                                                        TintTo::create(0, 255, 255, 255), DelayTime::create(0.06f),
                                                        nullptr),
                                       5);
        blink->setTag(kBlinkTag);
        sprite->runAction(blink);
    }
}

void AcidBlob::stopBlink() {
    if (!sprite) return;
    sprite->stopActionByTag(kBlinkTag);
    // A blink stopped half way can leave the sprite red, so the colour is put back.
    sprite->setColor(Color3B::WHITE);
}

void AcidBlob::stopCurrentAction() {
    HoppingBlob::stopCurrentAction();
    stopBlink();
    guarding = spitEnabled = touchActive = false;
}

int AcidBlob::onWeaponHit(ContactInfo& contact, int damage) {
    if (invulnerabilityTimer > 0 || guarding) return 3;
    stopBlink();
    return Ennemi::onWeaponHit(contact, damage);
}

AcidProjectile* AcidBlob::makeShot() {
    const Vec2 from = collider ? collider->getPosition() : getPosition();
    const int dy = GameRandom::next() % 7 - 3;
    const int dx = GameRandom::next() % 7 - 3;
    return AcidProjectile::create(from + Vec2(dx, dy), 10);
}

void AcidBlob::spit() {
    playSound(45);
    AcidProjectile* shot = makeShot();
    if (!shot) return;
    shot->hitsAnySolid = false;
    shot->hitsSolidsWhileFalling = true;
    shot->hitsPushables = true;
    const int d = GameRandom::next() % 2 == 0 ? 1 : -1;
    // Remainders 0 and 109 give 3.25 and about 5.07, which stays under the 5.1 passed to aim.
    const float vy = static_cast<float>(GameRandom::next() % 110) / 60 + 3.25f;
    const float vx = (static_cast<float>(GameRandom::next() % 180) / 100 + 0.25f) * d;
    BlobSenses::aim(shot->body, d, vx, vy, 5.1f);
}

void AcidBlob::burst() {
    BlobSenses::Spray spray;
    for (int i = 0; i < 8; ++i) {
        AcidProjectile* shot = makeShot();
        // A shot that cannot be made is left out; the others keep their own index in the spray.
        if (!shot) continue;
        shot->hitsAnySolid = true;
        spray.throwShot(shot->body, i, GameRandom::next() % 2 == 0 ? 1 : -1);
    }
}
