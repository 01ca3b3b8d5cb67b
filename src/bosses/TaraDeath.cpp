// Tara's death show: the scream, the white silhouette, the rays of light and the explosions over its
// body, the white screen, and the reward with the arena handed back; and its death by life alone.
#include "bosses/Tara.h"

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
#include "player/PlayerObject.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"

// Plays Tara's death as a chain of timed scripts. playDeathSequence shuts the fight down and
// screams, playDeathShow adds rays and explosions a second later, and finishDeathShow covers the
// screen in white, hides the boss and then gives the reward and ends the room's fight. Most
// explosions run on the sprite, beside the scripts that carry the chain. die is the entry for lost
// life; a last broken eye goes straight to playDeathSequence.
USING_NS_CC;

namespace {
constexpr int kTaraMarblesPerExplosion = 5;

// A value moved `push` further from zero (zero counts as positive).
float pushed(int value, int push) { return static_cast<float>(value < 0 ? value - push : value + push); }
} // namespace

// Ends tagged scripts and untagged shakes alike, on the node and on its sprite, so whatever should
// play next has to be started after this call.
void Tara::stopEverything() {
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    // The animation went with the sprite's actions.
    stopAnimation();
}

void Tara::die() {
    stopEverything();
    // Worn down by sheer blows before the third stage: the fight is won all the same, rather than
    // left standing still for good.
    if (stage < kStages) stage = kStages;
    BossRoomEvent* event = BossDeathShow::roomEvent();
    if (event && event->player) event->player->inCutscene = true;
    // The room event's boss plays the death when there is one; without an event or a boss in it,
    // this Tara plays it itself.
    Boss* dying = event && event->boss ? event->boss : this;
    dying->playDeathSequence();
}

void Tara::playDeathSequence() {
    if (gemZone) gemZone->trigger = false;
    if (eyeZone) eyeZone->trigger = false;
    if (tailZone) tailZone->setEnabled(false);
    gemHits = tailHits = eyeHits = 0;
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (Collider* platform = platformCollider()) platform->setEnabled(false);
    // Must stay above the runAction calls below, which it would otherwise cancel along with the
    // fight's scripts.
    stopEverything();
    if (player) player->inCutscene = true;
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::vivazed_scream);
    runAction(Sequence::create(wait(1.0f), call([this] {
                                   playDeathShow();
                                   showWhiteSilhouette();
                               }),
                               nullptr));
    if (!sprite) return;
    const Vec2 pos = getPosition();
    // These explosions come at 0, 0.5, 1.0 and 1.5 s, filling the second before the show and
    // running a little into it.
    for (int i = 0; i < 4; ++i) {
        const Vec2 offset = BossDeathShow::randomOffset(50, 12);
        sprite->runAction(Sequence::create(wait(i * 0.5f), call([this, at = pos + offset] { explodeAt(at); }), nullptr));
    }
}

void Tara::showWhiteSilhouette() {
    if (!sprite) return;
    if (Sprite* white = createSpriteFromArchive("tara.dat", "tara_white_0000.png")) {
        // Flipping a cocos2d sprite does not flip its children, so the white picture needs the
        // flip set on itself.
        white->setFlippedX(flipX);
        const Size size = sprite->getContentSize();
        white->setPosition(size.width / 2, size.height / 2);
        white->setOpacity(0);
        sprite->addChild(white);
        white->runAction(FadeIn::create(0.7f));
    }
    if (Node* parent = sprite->getParent()) parent->setLocalZOrder(99);
}

void Tara::playDeathShow() {
    if (Camera2D* camera = Camera2D::current) {
        camera->setShake(true);
        camera->setShakeAmplitude(Vec2(1, 2));
    }
    if (!sprite) return;
    const Vec2 pos = getPosition();
    // Moves the centre of the lights and scripted explosions 32 px to one side, chosen by the way
    // Tara faces.
    const float k = flipX ? -32.0f : 32.0f;
    auto light = [this, pos, k](int turn) { return call([this, at = pos + Vec2(k, -55), turn] { addEggLight(at, turn); }); };
    auto boom = [this, pos, k](float x, float y) { return call([this, at = pos + Vec2(k + x, y)] { explodeAt(at); }); };
    Vector<FiniteTimeAction*> steps = {
        light(1),      wait(0.9f), boom(-2, -34),  wait(0.9f), light(1),      boom(16, -30), wait(0.7f),
        boom(-8, -38), wait(0.7f), light(-1),      boom(-12, -36), wait(0.5f), boom(-62, -56),
        call([] {
            if (Camera2D::current) Camera2D::current->setShakeAmplitude(Vec2(1, 3));
        }),
        wait(0.5f),    light(1),   boom(6, -51),   wait(0.3f), boom(-16, -36), wait(0.3f), light(-1),
        boom(-12, -42), wait(0.2f), boom(48, -46), wait(0.2f), light(-1),     boom(0, -40),
        call([this] { finishDeathShow(); })};
    sprite->runAction(Sequence::create(steps));
    // The waits in the script above add up to 5.2 s. These eleven explosions start 0.52 s apart,
    // from 0 to 5.2 s, so they cover the same span; a change to one timing calls for a change to
    // the other.
    for (int i = 0; i < 11; ++i) {
        const float dy = static_cast<float>(-(GameRandom::next() % 30) - 30);
        // Keeps them off the middle of the body: a draw of -30 becomes -90, -1 becomes -61, 0
        // becomes 60 and 29 becomes 89, before k is added.
        const float dx = pushed(GameRandom::next() % 60 - 30, 60) + k;
        sprite->runAction(
            Sequence::create(wait(i * 0.52f), call([this, at = pos + Vec2(dx, dy)] { explodeAt(at); }), nullptr));
    }
}

void Tara::finishDeathShow() {
    Sprite* white = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    if (Camera2D* camera = Camera2D::current) camera->setShakeAmplitude(Vec2(2, 4));
    BossRoomEvent* event = BossDeathShow::roomEvent();
    const Vec2 pos = getPosition();
    const float k = flipX ? -28.0f : 28.0f;
    auto boom = [this, pos, k](float x, float y) { return call([this, at = pos + Vec2(k + x, y)] { explodeAt(at); }); };
    // The waits add up to 2.6 s. The white picture is opaque after 1.0 s, so the boss is hidden
    // and the rays are cleared behind it; the fade-out then takes another second and finish runs
    // at about 3.6 s. Stopping the update does not stop these actions, which the action manager
    // drives.
    Vector<FiniteTimeAction*> steps = {
        call([this] { unscheduleUpdate(); }), wait(0.2f), boom(44, -40), wait(0.2f), boom(-12, -32), wait(0.15f),
        boom(24, -28), wait(0.15f), boom(6, -50), wait(0.1f), boom(0, -26), wait(0.1f), boom(-12, -36), wait(0.1f),
        boom(-52, -30), wait(0.1f), boom(16, -44), wait(1.5f), call([this] {
            BossDeathShow::clearLightRays();
            if (sprite) sprite->setVisible(false);
            if (Camera2D::current) Camera2D::current->setShake(false);
        })};
    auto finish = [this, event] {
        setDead(true);
        onDefeated();
        if (event) event->endFight();
    };
    if (white && LayersGesture::current) {
        white->setScale(30);
        white->setPosition(pos);
        white->setOpacity(0);
        LayersGesture::current->addChild(white, 99);
        steps.pushBack(FadeOut::create(1.0f));
        steps.pushBack(RemoveSelf::create());
        steps.pushBack(call(finish));
        // Runs beside the script on the same picture; it is over at 1.0 s, long before the FadeOut
        // at 2.6 s, so the two do not fight over the opacity.
        white->runAction(FadeIn::create(1.0f));
        white->runAction(Sequence::create(steps));
    } else {
        // Without the white picture the show keeps its timing on the boss itself.
        steps.pushBack(wait(1.0f));
        steps.pushBack(call(finish));
        runAction(Sequence::create(steps));
    }
    if (!sprite) return;
    for (int i = 0; i < 5; ++i) {
        const float dy = pushed(GameRandom::next() % 56 - 54, 16);
        const float dx = pushed(GameRandom::next() % 56 - 28, 16);
        sprite->runAction(
            Sequence::create(wait(i * 0.25f), call([this, at = pos + Vec2(dx, dy)] { explodeAt(at); }), nullptr));
    }
}

void Tara::addEggLight(Vec2 position, int turn) { BossDeathShow::spawnLightRay(position, turn); }

// With a sprite present, the whole death calls this 38 times (4 + 10 + 11 + 8 + 5), which asks for
// 190 marbles at five each. About one draw in ten passes true as the first argument.
void Tara::explodeAt(Vec2 position) {
    const Vec2 at = position + Vec2(0, -15);
    BossDeathShow::spawnExplosion(at, true, 100);
    for (int i = 0; i < kTaraMarblesPerExplosion; ++i)
        Bille::createFlying(GameRandom::next() % 10 == 0, 5, at, at, at);
}

void Tara::onDefeated() {
    // The name has to match an apiName in the achievement table. The reward does not depend on
    // Steam being there.
    if (SteamManager* steam = SteamManager::getInstance()) steam->setAchievement("ACH_KILL_TARA");
    spawnReward();
}
