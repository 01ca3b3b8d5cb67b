// The musician frogs: their talk and the hand-over of the instrument.
#include "npcs/MusicianFrog.h"

#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"

// Lets a standing frog ask for its instrument, take it and play from then on. Each frame
// updateDialogue hands talkStep two callbacks, one that picks the sentence and one that starts the
// hand-over. The hand-over goes from handOver through onItemShown and onThanksShown to
// onHandOverDone, each step started by the end of the one before. The done flag is what gets
// saved, and talkStage is rebuilt from it on loading.
USING_NS_CC;

namespace {

const char* const kFrogSheet = "froggs";
constexpr float kHoldFrameDelay = 0.2f;

} // namespace

// Each frog keeps a reference to its kind, not a copy, so these must outlive every frog.
const MusicianFrog::Kind FrogContrebasse::kKind = {"Froggy", "frogcontrebasse_", 2};
const MusicianFrog::Kind FrogViolin::kKind = {"Frogg", "frogviolin_", 1};

bool MusicianFrog::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    init();
    sentences = readStrings(data, "Sentences");
    answers = readStrings(data, "Answers");
    // A silent frog never reaches talkStep, and so never reaches handOver, which reads answers[1]
    // without checking the size.
    silent = !linesComplete(3, answers.size(), 2);
    return true;
}

bool MusicianFrog::init() {
    dress(this, kFrogSheet, standName() + "_0000.png", {standName(), playName()});
    playNamedAnimation(standName(), 1.0f / 5, true);
    setTriggerCollider(Collider::create(24, 24, kind.name, kind.name, this));
    findPlayer();
    talkStage = 0;
    // These resets would wipe a loaded state, so loadState has to come after init.
    playerReady = speechDone = speaking = done = playing = false;
    leaveTimer = 0;
    aiEnabled = false;
    setName(kind.name);
    addType("Ally");
    addType(kind.name);
    onEnter();
    return true;
}

void MusicianFrog::loadState(ValueMap& progress) {
    done = savedDone(loadedStateEntry(progress));
    // Stage 3 is also what onHandOverDone sets. If talkCount() is 4 the frog still says sentence
    // 3, and if it is 3 the frog stays quiet.
    if (done) talkStage = 3;
}

void MusicianFrog::saveState(ValueMap& progress) { savedStateEntry(progress)["Done"] = done; }

void MusicianFrog::updateBehaviour(float dt) {
    updateDialogue(dt);
    aiStep(dt);
}

bool MusicianFrog::holdsInstrument() const { return Interface::hasItem(ItemQuest, kind.instrument, 1); }

void MusicianFrog::updateDialogue(float dt) {
    if (!silent && talkStage < talkCount()) {
        talkStep(
            dt, getPositionY() - 30,
            [this] {
                const bool holds = holdsInstrument();
                const int line = done ? 3 : holds ? 1 : 0;
                if (startSpeech(sentenceAt(line)) && !done && holds) walkPlayerIn(false);
            },
            [this] { handOver(); });
    }
    // The playing flag covers the stretch from onItemShown to the end of the thanks, before done
    // is set. After a reload done alone selects the playing pose.
    holdStand(done || playing ? playName() : standName(), kHoldFrameDelay);
}

void MusicianFrog::handOver() {
    Interface::removeItem(ItemQuest, kind.instrument, 1);
    player->showItemReward([this] { onItemShown(); }, answers[1]);
}

void MusicianFrog::onItemShown() {
    playing = true;
    playNamedAnimation(playName(), 1.0f / 5, true);
    sayThen(sentenceAt(2), [this] { onThanksShown(); });
}

void MusicianFrog::onThanksShown() {
    closeSpeech();
    runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] { onHandOverDone(); }), nullptr));
}

void MusicianFrog::onHandOverDone() {
    endHandOver();
    talkStage = 3;
    done = true;
}
