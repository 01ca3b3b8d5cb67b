// Raizara's death show: the scream, the body turning white, rays of light turning around her while
// explosions burst on her and throw marbles about, the white blast over the arena, and then the
// achievement, the reward and the arena opened again.
#include "bosses/Raizara.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/BossDeathShow.h"
#include "bosses/BossRoomEvent.h"
#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "core/SteamManager.h"
#include "effects/LayersGesture.h"
#include "objects/Bille.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"

#include <algorithm>

// Runs the defeat as a chain of timed stages. playDeathSequence clears what was running and, a
// second later, starts playDeathShow; that sequence ends in finishDeathShow, which hands its steps
// and a closing callback to BossDeathShow::runWhiteBlast. Much of the timing lives in actions on
// the sprite, so stopping those midway breaks the chain. The heroine's controls, locked at the
// start, come back only in onDefeated at its end.
USING_NS_CC;

namespace {
constexpr int kRaizaraMarblesPerBurst = 5;

} // namespace

void Raizara::playDeathSequence() {
    stopAnimation();
    // Must come before anything is scheduled here: a move left running would end in chooseNextMove
    // during the show, and clearing later would cut the show itself.
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::vivazed_scream);
    runAction(Sequence::create(wait(1.0f), call([this] {
                                   playDeathShow();
                                   showWhiteOverlay();
                               }),
                               nullptr));
    if (player) {
        player->lockControls();
        if (player->body) player->body->setActive(false);
    }
    if (!sprite) return;
    // Bursts at 0, 0.5, 1 and 1.5 s. The last two overlap the show begun at 1 s, which leaves the
    // sprite's running actions alone.
    for (int i = 0; i < 4; ++i)
        sprite->runAction(Sequence::create(wait(i * 0.5f), call([this] { deathBurst(); }), nullptr));
}

void Raizara::showWhiteOverlay() {
    if (!sprite) return;
    Sprite* white = createSpriteFromArchive("raizara.dat", "raizara_white.png");
    if (white) {
        white->setFlippedX(flipX);
        const Size size = sprite->getContentSize();
        white->setPosition(size.width / 2, size.height / 2);
        // Starts invisible so that the fade climbs from zero. Being the sprite's child, the
        // overlay also disappears when finishDeathShow hides the sprite.
        white->setOpacity(0);
        sprite->addChild(white);
        white->runAction(FadeIn::create(0.7f));
    }
    if (Node* holder = sprite->getParent()) holder->setLocalZOrder(99);
}

void Raizara::playDeathShow() {
    if (Camera2D* camera = Camera2D::current) camera->startShake(Vec2(1, 2));
    if (!sprite) return;
    auto ray = [this](int spin) { return call([this, spin] { BossDeathShow::spawnLightRay(getPosition(), spin); }); };
    auto burst = [this] { return call([this] { deathBurst(); }); };
    // The pauses shrink from 0.9 to 0.2 s and add up to 5.2 s, after which the finish takes over.
    sprite->runAction(Sequence::create(
        {ray(+1), wait(0.9f), burst(), wait(0.9f), ray(+1), burst(), wait(0.7f), burst(), wait(0.7f), ray(-1),
         burst(), wait(0.5f), burst(), call([] { BossDeathShow::shakeAmplitude(Vec2(1, 3)); }), wait(0.5f), ray(+1), burst(),
         wait(0.3f), burst(), wait(0.3f), ray(-1), burst(), wait(0.2f), burst(), wait(0.2f), ray(-1), burst(),
         call([this] { finishDeathShow(); })}));
    // Eleven further bursts run beside the sequence; the last falls at 10 * 0.52 = 5.2 s, just as
    // it ends.
    for (int k = 0; k <= 10; ++k)
        sprite->runAction(Sequence::create(wait(k * 0.52f), burst(), nullptr));
}

void Raizara::finishDeathShow() {
    BossDeathShow::shakeAmplitude(Vec2(2, 4));
    auto burst = [this] { return call([this] { deathBurst(); }); };
    Vector<FiniteTimeAction*> steps = {call([this] { unscheduleUpdate(); })};
    // Eight bursts over 1.1 s; with the 1.5 s pause that follows, the body and its colliders go
    // 2.6 s into these steps.
    for (float pause : {0.2f, 0.2f, 0.15f, 0.15f, 0.1f, 0.1f, 0.1f, 0.1f}) {
        steps.pushBack(wait(pause));
        steps.pushBack(burst());
    }
    steps.pushBack(wait(1.5f));
    steps.pushBack(call([this] {
        BossDeathShow::clearLightRays();
        if (sprite) sprite->setVisible(false);
        for (Collider* zone : {triggerCollider, hitBox, swordBox, backCollider, rodeoReceiver})
            if (zone) zone->setEnabled(false);
        if (Camera2D::current) Camera2D::current->setShake(false);
    }));
    // She is marked dead before the reward is given and the heroine released; the room's event, if
    // there is one, hears of it last.
    auto finish = [this] {
        setDead(true);
        onDefeated();
        auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
        if (auto* event = room ? dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent")) : nullptr)
            event->endFight();
    };
    BossDeathShow::runWhiteBlast(getPosition(), steps, finish, this);
    if (!sprite) return;
    for (int k = 0; k <= 4; ++k)
        sprite->runAction(Sequence::create(wait(k * 0.25f), burst(), nullptr));
}

void Raizara::deathBurst() {
    // With non-negative draws oy runs from 0 - 47 - 60 = -107 to 119 - 0 - 60 = 59, and ox from
    // -50 to 49. An ox of 40 puts the explosion at +40 but the marbles at +16.
    const int high = GameRandom::next() % 120;
    const int low = GameRandom::next() % 48;
    const int oy = high - low - 60;
    const int ox = GameRandom::next() % 100 - 50;
    const Vec2 at = getPosition() + Vec2(static_cast<float>(ox), static_cast<float>(oy));
    BossDeathShow::spawnExplosion(at, false);
    // The marbles start over her body, however far out the explosion is.
    const Vec2 start(std::clamp(at.x, getPositionX() - 16, getPositionX() + 16), at.y);
    for (int i = 0; i < kRaizaraMarblesPerBurst; ++i)
        Bille::createFlying(GameRandom::next() % 10 == 0, 5, start, start, start);
}

void Raizara::onDefeated() {
    if (SteamManager* steam = SteamManager::getInstance()) steam->setAchievement("ACH_KILL_RAIZARA");
    spawnReward();
    // Undoes the lock and the inactive body set by playDeathSequence.
    if (player) {
        player->unlockControls();
        if (player->body) player->body->setActive(true);
    }
}
