// The swamp guardian's two enigmas, its farewell and its sinking.
#include "npcs/SwampGuardian.h"

#include "audio/AudioStrut.h"
#include "npcs/TalkingCharacter.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "ui/Musicom.h"

// Runs a two-stage riddle on four shared values: speaking, halfDone, done and leaveTimer. While
// the heroine is near the talk point, update shows the sentence of the current stage and passes
// its answer to Musicom, whose callbacks report back. The first right answer sets halfDone; the
// second queues one action sequence that sets done, says farewell, sinks the guardian and opens
// the way. Saving keeps both flags, and loading rebuilds the height and the collider state from
// them.
USING_NS_CC;

namespace {

const GuardianBase::Sheet kSwampSheet = {"swamp_guardian.dat", {{"swamp_guardian_stand", 28}}, 0.08f};

} // namespace

SwampGuardian::SwampGuardian() : GuardianBase(kSwampSheet) {}

SwampGuardian* SwampGuardian::create(ValueMap& data) {
    auto* guardian = new SwampGuardian();
    if (!guardian->initWithData(data)) {
        delete guardian;
        return nullptr;
    }
    guardian->autorelease();
    return guardian;
}

bool SwampGuardian::initWithData(ValueMap& data) {
    readCommon(data);
    auto found = data.find("GuardianMusicom");
    talkPointId = found != data.end() ? found->second.asInt() : 0;
    answers = TalkingCharacter::readStrings(data, "Answers");
    return true;
}

bool SwampGuardian::init() {
    Collider* box = Collider::create(300, 170, "Blocker", "Blocker", this);
    box->setOffset(0, -17);
    if (!collider) setCollider(box);
    speaking = false;
    leaveTimer = 0;
    done = halfDone = false;
    talkPointId = -1;
    talkPoint = kNoTalkPoint;
    initCommon();
    return true;
}

float SwampGuardian::bodyHeight() const { return sprite ? sprite->getContentSize().height : 0; }

// The height is computed from the initial position and not from the current one, so repeated calls
// never sink it further. With y0 = 100 and a sprite 90 high it lies at 100 before and at 40 after.
// Without a sprite the height is 0 and both places are the same.
void SwampGuardian::placeAtHeight() {
    const float y0 = getInitialPosition().y;
    setObjectPositionY(done ? y0 - 2 * bodyHeight() / 3 : y0);
}

void SwampGuardian::update(float dt) {
    // Until the talk point is found only the base update runs, so no enigma can start.
    if (!hasTalkPoint()) {
        if (!findTalkPoint()) {
            GameObject::update(dt);
            return;
        }
        placeAtHeight();
    }
    GameObject::update(dt);
    leaveTimer -= dt;
    if (done) return;
    if (playerNearTalkPoint()) {
        if (speaking) {
            leaveTimer = 1;
            return;
        }
        const int i = halfDone ? 1 : 0;
        std::string sentence;
        if (!sentenceAt(i, sentence)) return;
        if (size_t(i) >= answers.size()) {
            logSilentOnce("no answer " + std::to_string(i));
            return;
        }
        // When the bubble is not shown, speaking stays false and the next frame tries again, so
        // the enigma is never asked without its sentence.
        if (!showSentence(sentence, nullptr)) return;
        playSound(AudioStrut::guardian_talk);
        Musicom::showSubtitles(sentence);
        speaking = true;
        Musicom::askEnigma(1, [this] { onRightAnswer(); }, [this] { onWrongAnswer(); }, answers[size_t(i)]);
        leaveTimer = 1;
        return;
    }
    // Near the talk point the timer is put back to 1 on each speaking frame, so this is reached
    // after a second away. halfDone is untouched, and coming back asks the same stage again.
    if (speaking && leaveTimer <= 0) {
        closeSpeech();
        Musicom::cancelEnigma();
        speaking = false;
    }
    if (!speaking) leaveTimer = 1;
}

void SwampGuardian::onRightAnswer() {
    Musicom::cancelEnigma();
    speaking = false;
    leaveTimer = 1;
    if (!halfDone) {
        halfDone = true;
        runAction(Sequence::create(DelayTime::create(1), CallFunc::create([this] { unlockPlayer(); }), nullptr));
        return;
    }
    playSound(AudioStrut::musicom_enigma);
    const float h = bodyHeight();
    // done comes first so that update stops asking. The move ends at the height placeAtHeight
    // gives for done, so a later call to it causes no jump.
    runAction(Sequence::create(CallFunc::create([this] { markDone(); }), DelayTime::create(1),
                               CallFunc::create([this] { sayFarewell(); }), MoveBy::create(1, Vec2(0, -2 * h / 3)),
                               CallFunc::create([this] { unlockPlayer(); }), CallFunc::create([this] {
                                   if (collider) collider->setEnabled(false);
                               }),
                               nullptr));
    unlockAchievement("ACH_GUARDIAN_SWAMP");
}

void SwampGuardian::onWrongAnswer() { unlockPlayer(); }

void SwampGuardian::sayFarewell() {
    std::string sentence;
    playSound(AudioStrut::guardian_talk);
    // Without a third sentence only the sound plays; the sinking goes on, because the sequence
    // does not wait for the speech.
    if (!sentenceAt(2, sentence)) return;
    showSentence(sentence, [this] { endFarewell(); });
    Musicom::showSubtitles(sentence);
    speaking = true;
}

void SwampGuardian::endFarewell() {
    closeSpeech();
    speaking = false;
}

void SwampGuardian::activate() {
    GameObject::activate();
    loadSheet();
    placeAtHeight();
}

void SwampGuardian::deactivate() {
    unloadSheet();
    GameObject::deactivate();
}

void SwampGuardian::reset() {
    GameObject::reset();
    placeAtHeight();
}

void SwampGuardian::saveState(ValueMap& progress) {
    writeDone(progress, "Done", done);
    writeDone(progress, "HalfDone", halfDone);
}

void SwampGuardian::loadState(ValueMap& progress) {
    bool hadEntry = false;
    const bool savedDone = readFlag(progress, "Done", false, &hadEntry);
    // Without a saved entry the current flags and height stay as they are.
    if (!hadEntry) return;
    done = savedDone;
    halfDone = readFlag(progress, "HalfDone", false);
    placeAtHeight();
    if (done && collider) collider->setEnabled(false);
}
