// The final form's death and the ending: the scream, the white flashes of the hands, the head and
// the body, the rays and explosions, the final blast, the achievement, and the three lights that lift
// the heroine up and hand the run over to Eden.
#include "bosses/AnguisFinal.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/AnguisHead.h"
#include "bosses/AnguisLeftHand.h"
#include "bosses/AnguisRightHand.h"
#include "bosses/BossDeathShow.h"
#include "bosses/BossRoomEvent.h"
#include "bosses/EndingRun.h"
#include "core/ResourceArchives.h"
#include "core/SteamManager.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"

// Plays the boss's death as timed cocos2d actions in which one stage starts the next. die() halts
// the fight and, in phase 3, goes through the room event to playDeathSequence(), whose sequence on
// the boss starts deathExplosions(). That chain runs on the body sprite and ends in finalBlast(),
// which covers the room in white, hides the boss and calls onDefeated(); startEndingLights() and
// liftPlayer() then follow by delay. The hand-overs live inside the actions, so stopping a node's
// actions midway also loses the stages queued behind them.
USING_NS_CC;

namespace {

void scream(float volume) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffectWithVolume(AudioStrut::vivazed_scream, volume);
}

} // namespace

void AnguisFinal::die() {
    stopAllActions();
    if (sprite) sprite->stopAllActions();
    // The loop uses the pointers unchecked, so parts() must not return null entries.
    for (AnguisPart* part : parts()) {
        part->stopAllActions();
        if (part->sprite) part->sprite->stopAllActions();
    }
    // In any other phase die() only halts the actions; the death show belongs to phase 3.
    if (phase != 3) return;
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    auto* event = room ? dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent")) : nullptr;
    if (!event) return;
    if (event->player) event->player->inCutscene = true;
    // The show starts on the boss the event holds, and only when the current layer is a GameRoom
    // containing that event.
    if (event->boss) event->boss->playDeathSequence();
}

// Counted from the call, the left hand flashes at 0 s, the right hand at 1 s together with the
// first explosions, the head at 2 s and the body at 4 s. At 5 s the body's parent moves to z-order
// 99. The screams at 0, 0.25, 1 and 1.5 s grow quieter, from 1.25 down to 0.7.
void AnguisFinal::playDeathSequence() {
    // Stopped here as well as in die(), so that no attack step still queued can run into the show
    // when this is called directly.
    stopAllActions();
    for (AnguisPart* part : parts())
        part->stopAllActions();
    if (sprite) sprite->stopAllActions();
    for (AnguisPart* part : parts())
        if (part->sprite) part->sprite->stopAllActions();
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (player) player->inCutscene = true;
    scream(1.25f);
    runAction(Sequence::create(
        call([this] {
            if (leftHand) leftHand->flashWhite();
        }),
        wait(0.25f), call([] { scream(1.0f); }), wait(0.75f), call([this] {
            scream(0.8f);
            if (SoundEngine* sound = SoundEngine::getInstance()) {
                sound->stopMusic();
                sound->fadeInMusic(1.0f, 1.0f);
            }
            if (rightHand) rightHand->flashWhite();
            deathExplosions();
        }),
        wait(0.5f), call([] { scream(0.7f); }), wait(0.5f), call([this] {
            if (head) head->flashWhite();
        }),
        wait(2.0f), call([this] { flashBodyWhite(); }), wait(1.0f), call([this] {
            if (sprite && sprite->getParent()) sprite->getParent()->setLocalZOrder(99);
        }),
        nullptr));
}

void AnguisFinal::flashBodyWhite() {
    if (!sprite) return;
    Sprite* white = createSpriteFromArchive(kArchive, "anguis_body_white.png");
    if (!white) return;
    // Nearest-neighbour sampling keeps the pixels of the white picture hard-edged when it is
    // scaled.
    if (Texture2D* texture = white->getTexture()) texture->setAliasTexParameters();
    white->setFlippedX(flipX);
    const Size size = sprite->getContentSize();
    // A child's position counts from the lower left corner of its parent, so half the content size
    // centres the white picture on the body. As a child it also follows the body's movement.
    white->setPosition(size.width / 2, size.height / 2);
    white->setOpacity(0);
    sprite->addChild(white);
    white->runAction(FadeIn::create(1.0f));
}

void AnguisFinal::spawnLightRay(int spin) {
    BossDeathShow::spawnLightRay(getPosition(), spin);
}

void AnguisFinal::deathExplosions() {
    if (Camera2D* camera = Camera2D::current) {
        camera->setShake(true);
        camera->setShakeAmplitude(Vec2(1, 2));
    }
    if (!sprite) return;
    auto ray = [this](int spin) { return call([this, spin] { spawnLightRay(spin); }); };
    auto boom = [this] { return call([this] { spawnRandomExplosion(); }); };
    // The waits add up to 6.7 s, so finalBlast() comes about 7.7 s after the death began. Pauses
    // shrink from 0.9 to 0.2 s to quicken the explosions; changing one shifts the blast too.
    Vector<FiniteTimeAction*> steps = {
        ray(-1), wait(0.9f), ray(+1), boom(), wait(0.9f), ray(+1), boom(), wait(0.8f), ray(-1), boom(), wait(0.7f),
        boom(), wait(0.7f), ray(-1), boom(), wait(0.5f), boom(), call([] { BossDeathShow::shakeAmplitude(Vec2(1, 3)); }), wait(0.5f),
        ray(+1), boom(), wait(0.3f), boom(), wait(0.3f), boom(), wait(0.3f), ray(-1), boom(), wait(0.2f), boom(),
        wait(0.2f), ray(-1), boom(), wait(0.2f), ray(+1), boom(), wait(0.2f), ray(-1), boom(),
        call([this] { finalBlast(); })};
    // This runs beside the boss's own sequence, which still has the head and body flashes to play.
    // The sprite's actions must not be stopped before the end, as the last step is what starts the
    // blast.
    sprite->runAction(Sequence::create(steps));
    // Eleven more explosions at an even 0.52 s spacing, from 0 to 5.2 s, fill the gaps of the main
    // chain.
    for (int k = 0; k < 11; ++k)
        sprite->runAction(Sequence::create(wait(k * 0.52f), boom(), nullptr));
}

void AnguisFinal::finalBlast() {
    Sprite* white = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    BossDeathShow::shakeAmplitude(Vec2(2, 4));
    auto boom = [this] { return call([this] { spawnRandomExplosion(); }); };
    Vector<FiniteTimeAction*> steps = {call([this] { unscheduleUpdate(); })};
    // Twelve explosions over 1.5 s in total; with the 1.5 s wait after them, the boss is hidden 3
    // s into the blast.
    for (float pause : {0.2f, 0.2f, 0.15f, 0.15f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}) {
        steps.pushBack(wait(pause));
        steps.pushBack(boom());
    }
    steps.pushBack(wait(1.5f));
    // The white picture reached full opacity after 1 s, so rays, body and parts vanish behind it
    // before the fade-out reveals the room.
    steps.pushBack(call([this] {
        BossDeathShow::clearLightRays();
        if (sprite) sprite->setVisible(false);
        for (AnguisPart* part : parts())
            if (part->sprite) part->sprite->setVisible(false);
        if (Camera2D::current) Camera2D::current->setShake(false);
    }));
    auto finish = [this] {
        // Restarts the fall measurement at her present height, before the ending takes her over.
        if (player) player->setFallPeakY(player->getPositionY());
    };
    auto defeat = [this] {
        setDead(true);
        onDefeated();
    };
    if (white && LayersGesture::current) {
        white->setScale(30);
        white->setPosition(getPosition());
        white->setOpacity(0);
        LayersGesture::current->addChild(white, 99);
        steps.pushBack(FadeOut::create(1.0f));
        steps.pushBack(call(finish));
        steps.pushBack(RemoveSelf::create());
        steps.pushBack(call(defeat));
        // The fade-in runs in parallel with the steps, whose own FadeOut begins only at 3 s, so
        // the two never compete for the opacity.
        white->runAction(FadeIn::create(1.0f));
        white->runAction(Sequence::create(steps));
    } else {
        // Without the white picture the blast keeps its timing on the boss itself.
        steps.pushBack(wait(1.0f));
        steps.pushBack(call(finish));
        steps.pushBack(call(defeat));
        runAction(Sequence::create(steps));
    }
    if (!sprite) return;
    // Five extra explosions in the first second, at 0.25 s intervals, on top of the twelve in the
    // steps.
    for (int k = 0; k < 5; ++k)
        sprite->runAction(Sequence::create(wait(k * 0.25f), boom(), nullptr));
}

void AnguisFinal::onDefeated() {
    if (SteamManager* steam = SteamManager::getInstance()) steam->setAchievement("ACH_KILL_ANGUIS");
    lockPlayer();
    // The update was let go at the blast; the actions of the ending run without it.
    if (!isRunning()) onEnter();
    runAction(Sequence::create(wait(1.0f), call([this] { startEndingLights(); }), nullptr));
}

void AnguisFinal::startEndingLights() {
    Layer* layer = LayersGesture::current ? LayersGesture::getLayer("lumieresland7", 7) : nullptr;
    if (layer) {
        Sprite* root = Sprite::create();
        root->setPosition(Vec2(player ? player->getPositionX() : getPositionX(), getPositionY()));
        root->setOpacity(0);
        // Needed on the root and on the pictures alike, so that one fade on the root reaches the
        // lights and their columns.
        root->setCascadeOpacityEnabled(true);
        layer->addChild(root);
        struct Light {
            const char* frame;
            float dx;
            float sway;
            float first;
        };
        // Two lights set off to the right and one to the left, with differing sway times, so they
        // drift out of step.
        for (const Light& light : {Light{"lumiere0.png", -6, 3.5f, 12}, Light{"lumiere1.png", -9, 4.0f, 12},
                                   Light{"lumiere2.png", 3, 3.0f, -12}}) {
            Sprite* picture = Sprite::createWithSpriteFrameName(light.frame);
            if (!picture) {
                log("AnguisFinal: the ending light %s is not in the frame cache", light.frame);
                continue;
            }
            picture->setCascadeOpacityEnabled(true);
            const Size size = picture->getContentSize();
            // Puts the top edge of the picture at the root's height, which is the boss's height.
            picture->setPosition(light.dx, -size.height / 2);
            root->addChild(picture);
            picture->runAction(RepeatForever::create(Sequence::create(SmoothyMove::create(light.sway, Vec2(light.first, 0)),
                                                                      SmoothyMove::create(light.sway, Vec2(-light.first, 0)),
                                                                      nullptr)));
            Sprite* column = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
            if (!column) continue;
            const Size whiteSize = column->getContentSize();
            // The column gets the picture's width and 50 times its own height. For a white picture
            // 10 px high that is 500 px, and the centre 250 px above the light's top edge makes
            // the column start exactly there.
            if (whiteSize.width > 0) column->setScale(size.width / whiteSize.width, 50);
            column->setPosition(size.width / 2, size.height + whiteSize.height * 50 / 2);
            picture->addChild(column);
        }
        root->runAction(SmoothFadeIn::create(3.0f, 0, 76.5f));
    }
    lockPlayer();
    // Two separate actions, both counted from now: the lift comes at 2.5 s and Eden at 10 s,
    // leaving her 7.5 s of rising. They run even when the layer for the lights is absent.
    runAction(Sequence::create(wait(2.5f), call([this] { liftPlayer(); }), nullptr));
    runAction(Sequence::create(wait(10.0f), call([] {
                                   if (EndingRun::goToEden) EndingRun::goToEden();
                               }),
                               nullptr));
}

void AnguisFinal::liftPlayer() {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::teleport_out);
    if (!player) return;
    // With her collider off, ceilings and platforms cannot stop the rise.
    if (player->collider) player->collider->setEnabled(false);
    player->playAnimationNamed("player_doublejumpfall", 12.5f, true);
    if (RigidBody* b = player->body) {
        // Gravity would pull the small upward speed back down; the matching maximum keeps the rise
        // at a slow 0.5.
        b->gravity = false;
        b->velocity.y = 0.5f;
        b->maxVelocity.y = 0.5f;
    }
}
