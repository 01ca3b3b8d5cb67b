// Abyssiar's death show: the scream and the burn-out, the white body, the rays of its egg light and
// the explosions, the lifting and return of the room's veil, the white flash, and the reward.
#include "bosses/Abyssiar.h"

#include "audio/AudioStrut.h"
#include "audio/FadeInValue.h"
#include "audio/SoundEngine.h"
#include "bosses/BossDeathShow.h"
#include "bosses/BossRoomEvent.h"
#include "core/SteamManager.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothyMoveTo.h"
#include "objects/Bille.h"
#include "physics/PhysicEngine.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "effects/LightingShader.h"

// Plays the boss's end as timed actions, each stage starting the next. playDeathSequence gets the
// halted node running again, burns the body out and carries it to its last spot; startDeathShow
// then dims the room and sets off rays and explosions until finalFlash takes over. The closing
// callback marks the boss dead, gives the reward and only then tells the room event that the fight
// is over. The node runs the first stage and the sprite carries the rays and explosions, so both
// must be running.
USING_NS_CC;

namespace {
// Asked for at each explosion: with a sprite present the show sets off 4 + 10 + 11 + 8 + 5 = 38 of
// them, so 190 marbles in all.
constexpr int kAbyssiarMarblesPerExplosion = 5;

// The room's veil, faded as the music is, by the sound engine's tween.
void fadeVeil(float from, float to) {
    SoundEngine* sound = SoundEngine::getInstance();
    if (!sound) {
        LightingShader::fadeFactor = to;
        return;
    }
    FadeInValue* fade = FadeInValue::create(sound, &LightingShader::fadeFactor, 1.0f, from, to);
    if (!fade) return;
    // The scheduler keeps it stepping; it is let go once it has reached its end.
    Director::getInstance()->getScheduler()->schedule(
        [fade](float) {
            if (!fade->done) return;
            // The timer is filed under the tween's address, so it is removed before the release
            // that may free the tween.
            Director::getInstance()->getScheduler()->unschedule("veilFade", fade);
            fade->release();
        },
        fade, 0, false, "veilFade");
}

} // namespace

void Abyssiar::playDeathSequence() {
    Boss::pauseObject();
    // The node has to run again, or the sequence added below would wait unplayed.
    resume();
    // The sprite holds no action now; what the show starts on it runs.
    if (sprite) sprite->resume();
    if (touchBox) PhysicEngine::getInstance()->removeCollider(touchBox);
    setFlipX(false);
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::vivazed_scream);
    playAnimation(kAnimationNames[AbyAfterDeath], 20, false, false);
    // The burn-out loops through the 1.5 s move to PopDeath. The show starts only once AbyDeath
    // has had its full time, because startDeathShow takes its centre from where the boss stands at
    // that moment.
    runAction(Sequence::create(wait(duration(AbyAfterDeath)), call([this] { animate(AbyBurnout, true); }),
                               SmoothyMoveTo::create(1.5f, standingSpot("PopDeath")),
                               call([this] { animate(AbyDeath, false); }), wait(duration(AbyDeath)), call([this] {
                                   startDeathShow();
                                   showWhiteBody();
                               }),
                               nullptr));
    if (!sprite) return;
    // These four go off at 0, 0.5, 1 and 1.5 s around the place where the boss died; the centre is
    // fixed here and does not follow the later move.
    const Vec2 pos = getPosition();
    for (int i = 0; i < 4; ++i) {
        const Vec2 offset = BossDeathShow::randomOffset(50, 12);
        sprite->runAction(Sequence::create(wait(i * 0.5f), call([this, at = pos + offset] { explodeAt(at); }), nullptr));
    }
}

void Abyssiar::showWhiteBody() {
    if (!sprite) return;
    Sprite* white = Sprite::createWithSpriteFrameName("abyssiar_white_0000.png");
    if (white) {
        const Size size = sprite->getContentSize();
        white->setPosition(size.width / 2, size.height / 2);
        white->setOpacity(0);
        sprite->addChild(white, 2);
        white->runAction(FadeIn::create(0.7f));
    }
    if (Node* parent = sprite->getParent()) parent->setLocalZOrder(99);
}

void Abyssiar::startDeathShow() {
    if (Camera2D* camera = Camera2D::current) {
        camera->setShake(true);
        camera->setShakeAmplitude(Vec2(1, 2));
    }
    fadeVeil(1, 0);
    if (!sprite) return;
    const Vec2 pos = getPosition();
    auto ray = [this, pos](int turn) { return call([this, pos, turn] { spawnEggLightRay(pos + Vec2(0, -14), turn); }); };
    auto boom = [this, pos](float x, float y) { return call([this, at = pos + Vec2(x, y)] { explodeAt(at); }); };
    // The waits add up to 3.7 s before the stronger shake and 1.5 s after it, so finalFlash comes
    // at 5.2 s.
    Vector<FiniteTimeAction*> steps = {
        ray(+1),       wait(0.9f), boom(-2, 2),   wait(0.9f), ray(+1),      boom(16, 6),  wait(0.7f),
        boom(-8, -2),  wait(0.7f), ray(-1),       boom(-12, 0), wait(0.5f), boom(-4, 18),
        call([] {
            if (Camera2D::current) Camera2D::current->setShakeAmplitude(Vec2(1, 3));
        }),
        wait(0.5f),    ray(+1),    boom(6, -28),  wait(0.3f), boom(-16, 10), wait(0.3f), ray(-1),
        boom(-12, -6), wait(0.2f), boom(18, -10), wait(0.2f), ray(-1),      boom(0, -18),
        call([this] { finalFlash(); })};
    sprite->runAction(Sequence::create(steps));
    // Eleven loose explosions run beside the list, 0.52 s apart; the last falls at 10 times 0.52 =
    // 5.2 s, together with finalFlash. If one timing changes, the other has to follow.
    for (int i = 0; i < 11; ++i) {
        const Vec2 offset = BossDeathShow::randomOffset(50, 12);
        sprite->runAction(Sequence::create(wait(i * 0.52f), call([this, at = pos + offset] { explodeAt(at); }), nullptr));
    }
}

void Abyssiar::finalFlash() {
    if (Camera2D* camera = Camera2D::current) camera->setShakeAmplitude(Vec2(2, 4));
    BossRoomEvent* event = BossDeathShow::roomEvent();
    const Vec2 pos = getPosition();
    auto boom = [this, pos](float x, float y) { return call([this, at = pos + Vec2(x, y)] { explodeAt(at); }); };
    // By these waits eight explosions fall between 0.2 and 1.1 s, then 1.5 s pass before the rays
    // are cleared and the sprite is hidden. The veil starts to come back only when the body is
    // gone.
    Vector<FiniteTimeAction*> steps = {
        call([this] { unscheduleUpdate(); }), wait(0.2f), boom(0, 14), wait(0.2f), boom(-12, 0), wait(0.15f),
        boom(24, 4), wait(0.15f), boom(6, -24), wait(0.1f), boom(0, 8), wait(0.1f), boom(-12, -10), wait(0.1f),
        boom(2, 20), wait(0.1f), boom(16, 6), wait(1.5f), call([this] {
            BossDeathShow::clearLightRays();
            if (sprite) sprite->setVisible(false);
            if (Camera2D::current) Camera2D::current->setShake(false);
            restoreLighting();
        })};
    auto finish = [this, event] {
        setDead(true);
        onDefeated();
        if (event) event->endFight();
    };
    BossDeathShow::runWhiteBlast(pos, steps, finish, this);
    if (!sprite) return;
    for (int i = 0; i < 5; ++i) {
        const Vec2 offset = BossDeathShow::randomOffset(56, 16);
        sprite->runAction(Sequence::create(wait(i * 0.25f), call([this, at = pos + offset] { explodeAt(at); }), nullptr));
    }
}

void Abyssiar::spawnEggLightRay(Vec2 point, int turn) {
    BossDeathShow::spawnLightRay(point, turn);
    setLightEnabled(false);
}

void Abyssiar::explodeAt(Vec2 point) {
    BossDeathShow::spawnExplosion(point, true, 100);
    for (int i = 0; i < kAbyssiarMarblesPerExplosion; ++i)
        Bille::createFlying(false, 5, point, point, point);
}

void Abyssiar::restoreLighting() {
    fadeVeil(0, 1);
}

void Abyssiar::onDefeated() {
    // The reward does not depend on Steam: without a manager only the achievement is skipped.
    if (SteamManager* steam = SteamManager::getInstance()) steam->setAchievement("ACH_KILL_VIVAZED");
    spawnReward();
}
