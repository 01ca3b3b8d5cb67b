// The forest guardian's talk, its anger ladder, its strike and its stepping aside.
#include "npcs/Guardian.h"

#include "audio/AudioStrut.h"
#include "core/GameRandom.h"
#include "effects/ColorTo.h"
#include "effects/OneShotEffects.h"
#include "npcs/TalkingCharacter.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"

// Runs a question-and-answer gate as a small state machine polled by update. The first frames look
// up the talk point and put a blocking collider in place; after that, her coming near starts the
// current sentence and its enigma, and staying away ends it. The enigma's callbacks move
// sentenceIndex or wrongCount on, and both counters stop update from starting further talks once
// they reach their limit. Timed action sequences then open the passage or carry out the strike,
// and give her controls back.
USING_NS_CC;

namespace {

// GuardianBase keeps a reference to this sheet, not a copy, so it must outlive every guardian;
// hence a constant at namespace scope.
const GuardianBase::Sheet kForestSheet = {"forest_guardian.dat",
                                          {{"forest_guardian_stand", 10},
                                           {"forest_guardian_hit", 10},
                                           {"forest_guardian_prestandok", 12},
                                           {"forest_guardian_stand2", 10}},
                                          0.15f};

constexpr float kGuardianFrameTime = 0.15f;
constexpr int kPrestandFrames = 12;

// Does nothing without a current camera, so the delayed callbacks can call it without checking.
void shakeCamera(bool on, const Vec2& amplitude = Vec2::ZERO) {
    if (!Camera2D::current) return;
    if (on)
        Camera2D::current->startShake(amplitude);
    else
        Camera2D::current->setShake(false);
}

} // namespace

Guardian::Guardian() : GuardianBase(kForestSheet) {}

Guardian* Guardian::create(ValueMap& data) {
    auto* guardian = new Guardian();
    if (!guardian->initWithData(data)) {
        delete guardian;
        return nullptr;
    }
    guardian->autorelease();
    return guardian;
}

bool Guardian::initWithData(ValueMap& data) {
    // Comes first because readCommon calls init, which resets the talk point id to -1; an id read
    // earlier would be lost.
    readCommon(data);
    auto id = data.find("GuardianMusicom");
    talkPointId = id != data.end() ? id->second.asInt() : 0;
    answers = TalkingCharacter::readStrings(data, "Answers");
    speaking = false;
    leaveTimer = 0;
    return true;
}

bool Guardian::init() {
    done = false;
    wrongCount = 0;
    sentenceIndex = 0;
    talkPointId = -1;
    talkPoint = kNoTalkPoint;
    initCommon();
    return true;
}

int Guardian::talkCount() const {
    int count = int(sentences.size());
    // Only trailing blanks are dropped: "a", "", "b", "" counts 3, so an empty sentence in the
    // middle still takes its turn.
    while (count > 0 && sentences[size_t(count - 1)].empty())
        --count;
    return count;
}

void Guardian::update(float dt) {
    // A finished guardian stops here, before the blocker is made, so one loaded as done does not
    // get a new one.
    if (done) return;
    // The look-up is repeated each frame until the object is found, since it may not be registered
    // yet; a failure is logged once.
    if (!hasTalkPoint() && findTalkPoint() && !collider) {
        Collider* box = Collider::create(540, 580, "Blocker", "Blocker", this);
        setCollider(box);
    }
    GameObject::update(dt);
    if (!hasTalkPoint() || wrongCount >= 3 || sentenceIndex >= talkCount()) return;
    leaveTimer -= dt;
    if (playerNearTalkPoint()) {
        if (speaking) {
            // Renewed each frame she stays near, so the talk closes only after a full second of
            // absence, and a brief step outside changes nothing.
            leaveTimer = 1;
            return;
        }
        startTalk();
        return;
    }
    if (speaking && leaveTimer <= 0) {
        playSound(AudioStrut::guardian_talk);
        closeSpeech();
        Musicom::cancelEnigma();
        speaking = false;
    }
    if (leaveTimer <= 0 || !speaking) leaveTimer = 1;
}

void Guardian::startTalk() {
    const std::string& sentence = sentences[size_t(sentenceIndex)];
    // Sentences and answers are paired by index; a sentence without an answer could not be solved,
    // so it is not spoken.
    if (size_t(sentenceIndex) >= answers.size()) {
        logSilentOnce("no answer " + std::to_string(sentenceIndex));
        return;
    }
    // With another bubble up, speaking stays false and update tries again on the next frame she is
    // near.
    if (!showSentence(sentence, nullptr)) return;
    playSound(AudioStrut::guardian_talk);
    Musicom::showSubtitles(sentence);
    speaking = true;
    Musicom::askEnigma(1, [this] { onRightAnswer(); }, [this] { onWrongAnswer(); }, answers[size_t(sentenceIndex)]);
    leaveTimer = 1;
}

void Guardian::onRightAnswer() {
    ++sentenceIndex;
    Musicom::cancelEnigma();
    speaking = false;
    leaveTimer = 1;
    // More sentences remain: her controls come back at once, and with speaking false update starts
    // the next one if she is still near.
    if (sentenceIndex != talkCount()) {
        unlockPlayer();
        return;
    }
    if (sprite) sprite->runAction(ColorTo::create(3, Color3B::WHITE));
    playSound(AudioStrut::musicom_enigma);
    playAnimation("forest_guardian_prestandok", 1.0f / kGuardianFrameTime, false, false);
    // 12 frames of 0.15 s make 1.8 s; the collider is switched off before she can move again.
    runAction(Sequence::create(DelayTime::create(kPrestandFrames * kGuardianFrameTime), CallFunc::create([this] { becomeDone(); }),
                               CallFunc::create([this] { unlockPlayer(); }), nullptr));
    unlockAchievement("ACH_GUARDIAN_EARTH");
}

void Guardian::onWrongAnswer() {
    const int n = ++wrongCount;
    if (player) player->lockControls();
    // The shake grows with each mistake: (1, 3), (2, 5), then (3, 7).
    shakeCamera(true, Vec2(float(n), float(2 * n + 1)));
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([] { shakeCamera(false); }), nullptr));
    // Green and blue fall by 55 per mistake, to 200, 145 and 90, so the body turns redder; n above
    // 4 would go below zero, but update starts no talk from 3 on.
    const Color3B tint(255, GLubyte(255 - 55 * n), GLubyte(255 - 55 * n));
    if (!sprite) {
        // Without a body there is nothing to watch; she is not left waiting.
        if (n < 3) unlockPlayer();
        return;
    }
    if (n < 3) {
        playSound(AudioStrut::guardian_mad);
        sprite->runAction(Sequence::create(ColorTo::create(2, tint), CallFunc::create([this] { unlockPlayer(); }), nullptr));
        return;
    }
    playSound(AudioStrut::guardian_scream);
    // The tint ends at 2 s and the fog bursts at 2.7 s, after the 1.5 s stop of the first shake,
    // so that stop does not cut the second one short. Her controls are released just before the
    // damage lands.
    sprite->runAction(Sequence::create(
        ColorTo::create(2, tint), CallFunc::create([this] { playHitAnimation(); }), DelayTime::create(0.7f),
        CallFunc::create([this] { burstFog(); }), CallFunc::create([this] { unlockPlayer(); }),
        CallFunc::create([this] { strikePlayer(); }), DelayTime::create(0.3f), CallFunc::create([] { shakeCamera(false); }),
        DelayTime::create(1.5f), nullptr));
}

void Guardian::playHitAnimation() { playAnimation("forest_guardian_hit", 10, false, false); }

void Guardian::burstFog() {
    shakeCamera(true, Vec2(3, 6));
    playSound(AudioStrut::guardian_punchimpact);
    // The fog rises from the ground she stands on; without her collider, the talk point's height
    // serves.
    const float feet = player && player->collider ? player->collider->getRect().getMinY() : talkPoint.y;
    const Vec2 base(talkPoint.x, feet);
    for (int i = 0; i < 2; ++i) {
        // For a non-negative draw the large puffs land 6 to 65 px left of the talk point and 5 to
        // 64 px right of it, leaving the middle open.
        playFx("fog", base + Vec2(float(GameRandom::next() % 60 - 65), 25), 7, 1.0f / 24);
        playFx("fog", base + Vec2(float(GameRandom::next() % 60 + 5), 25), 7, 1.0f / 24);
    }
    for (int i = 0; i < 8; ++i) {
        playFx("fog2", base + Vec2(float(GameRandom::next() % 60 - 62), 6), 7, 1.0f / 24);
        playFx("fog2", base + Vec2(float(GameRandom::next() % 60 + 2), 6), 7, 1.0f / 24);
    }
}

void Guardian::strikePlayer() {
    if (player) player->takeDamage(1000, true);
}

// Clears the mistakes but not sentenceIndex, so enigmas already solved stay solved. The reset
// holds even without a sprite.
void Guardian::calmDown() {
    wrongCount = 0;
    if (!sprite) return;
    sprite->runAction(ColorTo::create(3, Color3B::WHITE));
    playAnimation("forest_guardian_stand", 1.0f / kGuardianFrameTime, true, false);
}

void Guardian::becomeDone() {
    if (collider) collider->setEnabled(false);
    done = true;
    playAnimation("forest_guardian_stand2", 10, true, false);
}

void Guardian::activate() {
    GameObject::activate();
    loadSheet();
    // A guardian that has stepped aside keeps standing aside.
    if (done)
        becomeDone();
    else
        calmDown();
}

void Guardian::deactivate() {
    // Must precede unloadSheet, which removes the sprite calmDown acts on.
    if (!done) calmDown();
    unloadSheet();
    GameObject::deactivate();
}

void Guardian::saveState(ValueMap& progress) { writeDone(progress, "Done", done); }

void Guardian::loadState(ValueMap& progress) {
    bool hadEntry = false;
    const bool saved = readFlag(progress, "Done", false, &hadEntry);
    // No entry means nothing was saved for this guardian, so its state is left alone.
    if (!hadEntry) return;
    done = saved;
    if (done) becomeDone();
}
