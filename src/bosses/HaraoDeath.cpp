// Harao's death show: the scream, the white body, the rays and bursts that grow faster, the white
// flash in which the body collapses, and the reward with the room handed back.
#include "bosses/Harao.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/BossDeathShow.h"
#include "bosses/BossRoomEvent.h"
#include "bosses/HaraoBody.h"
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

// Runs as a chain of timed Cocos actions: playDeathSequence silences the crawl scripts and freezes
// the heroine, a second later startDeathBursts and whiten take over, the last step of the burst
// script calls finalBlast, and the end of that script calls onDefeated. The stages are joined by
// these actions, so stopping those of the head, its sprite or the white picture midway cuts the
// chain. The heroine's locked controls and inactive body last from the first stage until
// onDefeated undoes them.
USING_NS_CC;

namespace {
constexpr int kHaraoMarblesPerBurst = 5;

} // namespace

void Harao::playDeathSequence() {
    // Old scripts are stopped before any new action is added; the other way round, this would wipe
    // out the show's own first steps.
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    stopAnimation();
    for (HaraoBody* segment : segments) {
        segment->stopAnimation();
        segment->stopAllActions();
        if (segment->sprite) segment->sprite->stopAllActions();
    }
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::vivazed_scream);
    runAction(Sequence::create(wait(1.0f), call([this] { startDeathBursts(); }), call([this] { whiten(); }), nullptr));
    if (player) {
        player->lockControls();
        if (player->body) player->body->setActive(false);
    }
    if (!sprite) return;
    for (int i = 0; i < 4; ++i)
        sprite->runAction(Sequence::create(wait(0.5f * i), call([this] { spawnDeathBurst(); }), nullptr));
}

void Harao::whiten() {
    if (sprite) {
        if (Sprite* white = Sprite::createWithSpriteFrameName("white_harao_body.png")) {
            // setFlippedX mirrors a sprite's own picture and not its children, so the white copy
            // needs the flip set too. Child positions count from the parent's lower left corner,
            // hence half the size for the centre.
            white->setFlippedX(sprite->isFlippedX());
            const Size size = sprite->getContentSize();
            white->setPosition(size.width / 2, size.height / 2);
            white->setOpacity(0);
            sprite->addChild(white);
            white->runAction(FadeIn::create(0.7f));
        }
        if (Node* parent = sprite->getParent()) parent->setLocalZOrder(99);
    }
    for (HaraoBody* segment : segments)
        segment->whiten();
}

void Harao::startDeathBursts() {
    if (Camera2D* camera = Camera2D::current) {
        camera->setShake(true);
        camera->setShakeAmplitude(Vec2(1, 2));
    }
    if (!sprite) return;
    // Each use builds a fresh action, since one action object cannot stand in a sequence several
    // times.
    auto light = [this](int direction) { return call([this, direction] { spawnEggLight(direction); }); };
    auto burst = [this] { return call([this] { spawnDeathBurst(); }); };
    // The waits shrink from 0.9 to 0.2 s and add up to 5.2 s, after which finalBlast runs.
    Vector<FiniteTimeAction*> steps = {
        light(1),  wait(0.9f), burst(), wait(0.9f), light(1),  burst(), wait(0.7f), burst(), wait(0.7f),
        light(-1), burst(),    wait(0.5f), burst(), call([] { BossDeathShow::shakeAmplitude(Vec2(1, 3)); }), wait(0.5f),
        light(1),  burst(),    wait(0.3f), burst(), wait(0.3f), light(-1), burst(), wait(0.2f), burst(),
        wait(0.2f), light(-1), burst(), call([this] { finalBlast(); })};
    sprite->runAction(Sequence::create(steps));
    // A second, even track: eleven bursts 0.52 s apart, the last at 10 * 5.2 / 10 = 5.2 s, just as
    // the script above ends. If the waits there change, this 5.2 has to follow.
    for (int i = 0; i <= 10; ++i)
        sprite->runAction(Sequence::create(wait(i * 5.2f / 10), burst(), nullptr));
}

void Harao::spawnEggLight(int direction) {
    BossDeathShow::spawnLightRay(getPosition(), direction);
}

void Harao::spawnDeathBurst() {
    // The offsets reach from -50 to 49 px across and from 0 - 47 - 60 = -107 to 119 - 0 - 60 = 59
    // px in height.
    const int a = GameRandom::next() % 120;
    const int b = GameRandom::next() % 48;
    const int c = GameRandom::next() % 100;
    const Vec2 point = getPosition() + Vec2(static_cast<float>(c - 50), static_cast<float>(a - b - 60));
    BossDeathShow::spawnExplosion(point, true, 100);
    Vec2 from = point;
    // Marbles start at most 16 px to either side of the head: a burst 40 px to the right still
    // releases them at +16.
    from.x = std::clamp(from.x, getPositionX() - 16, getPositionX() + 16);
    for (int i = 0; i < kHaraoMarblesPerBurst; ++i)
        Bille::createFlying(GameRandom::next() % 10 == 0, 5, from, from, from);
}

void Harao::finalBlast() {
    BossRoomEvent* event = BossDeathShow::roomEvent();
    Sprite* white = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    BossDeathShow::shakeAmplitude(Vec2(2, 4));
    auto burst = [this] { return call([this] { spawnDeathBurst(); }); };
    // The bursts take 1.1 s and the pause 1.5 s, so the collapse comes at 2.6 s, under a white
    // picture that has been opaque since 1 s. Cocos runs actions apart from the node's update, so
    // the script goes on after unscheduleUpdate.
    Vector<FiniteTimeAction*> steps = {
        call([this] { unscheduleUpdate(); }), wait(0.2f), burst(), wait(0.2f), burst(), wait(0.15f), burst(),
        wait(0.15f), burst(), wait(0.1f), burst(), wait(0.1f), burst(), wait(0.1f), burst(), wait(0.1f), burst(),
        wait(1.5f), call([this] {
            BossDeathShow::clearLightRays();
            if (sprite) sprite->setVisible(false);
            if (hitBox) hitBox->setEnabled(false);
            if (triggerCollider) triggerCollider->setEnabled(false);
            for (HaraoBody* segment : segments)
                segment->collapse();
            if (Camera2D::current) Camera2D::current->setShake(false);
        })};
    auto finish = [this, event] {
        setDead(true);
        onDefeated();
        if (event) event->endFight();
    };
    if (white && LayersGesture::current) {
        white->setScale(30);
        white->setPosition(getPosition());
        white->setOpacity(0);
        LayersGesture::current->addChild(white, 99);
        steps.pushBack(FadeOut::create(1.0f));
        steps.pushBack(RemoveSelf::create());
        steps.pushBack(call(finish));
        white->runAction(FadeIn::create(1.0f));
        white->runAction(Sequence::create(steps));
    } else {
        // Without the white picture the show keeps its timing on the head itself.
        steps.pushBack(wait(1.0f));
        steps.pushBack(call(finish));
        runAction(Sequence::create(steps));
    }
    if (!sprite) return;
    for (int i = 0; i < 5; ++i)
        sprite->runAction(Sequence::create(wait(0.25f * i), burst(), nullptr));
}

void Harao::onDefeated() {
    if (SteamManager* steam = SteamManager::getInstance()) steam->setAchievement("ACH_KILL_HARAO");
    spawnReward();
    if (player) {
        player->unlockControls();
        if (player->body) player->body->setActive(true);
    }
}
