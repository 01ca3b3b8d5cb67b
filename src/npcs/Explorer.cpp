// The explorer: his wandering, his talk and his one gift.
#include "npcs/Explorer.h"

#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "ui/Musicom.h"

// Drives a wandering character whose first talk leads into a gift and whose later talks are a
// single line. Each frame updateBehaviour runs the movement check, the dialogue step and the
// wandering step in that order. The gift is a chain of delayed calls from sayFollowUp through
// giveHeart to onGiftDone, which sets the done flag. That flag picks the sentence to speak and is
// what the save keeps.
USING_NS_CC;

namespace {

const char* const kExplorerSheet = "explorers";
const char* const kHeartPicture = "lifeup_0000";

} // namespace

bool Explorer::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    init();
    sentences = readStrings(data, "Sentences");
    // All three sentences are needed: 0 and 1 for the first meeting, 2 for the later ones.
    silent = !linesComplete(3);
    return true;
}

bool Explorer::init() {
    editorName = data["EditorName"].asString();
    standAnimation = editorName + "_stand";
    walkAnimation = editorName + "_walk";
    dress(this, kExplorerSheet, standAnimation + "_0000.png", {standAnimation, walkAnimation});
    playNamedAnimation(standAnimation, 1.0f / 5, true);
    buildBody("Explorer", 1.5f);
    findPlayer();
    setName("Explorer");
    addType("Ally");
    addType("Explorer");
    onEnter();
    return true;
}

void Explorer::loadState(ValueMap& progress) {
    // Without a saved entry, done keeps its present value.
    if (loadedStateEntry(progress)) done = savedDone(loadedStateEntry(progress));
}

void Explorer::saveState(ValueMap& progress) { savedStateEntry(progress)["Done"] = done; }

void Explorer::updateBehaviour(float dt) {
    if (!checkMove({"Player", "Ennemi", "NPC", "Nuty"})) stopCurrentAction();
    updateDialogue(dt);
    aiStep(dt);
}

void Explorer::think() { wander(standAnimation, walkAnimation); }

void Explorer::updateDialogue(float dt) {
    if (!silent) {
        talkStep(
            dt, getPositionY() - 30,
            [this] {
                // She is walked in only when the bubble really opened and the gift is still due;
                // sentence 2 leaves her where she is.
                if (startSpeech(sentenceAt(done ? 2 : 0)) && !done) walkPlayerIn(false);
            },
            [this] {
                runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] { sayFollowUp(); }),
                                           nullptr));
            });
    }
    holdStand(standAnimation);
}

void Explorer::sayFollowUp() {
    const std::string line = sentenceAt(1);
    if (Musicom::showSpeech(line, bubblePosition(), [] { closeSpeech(); }))
        Musicom::showSubtitles(line);
    else
        CCLOG("Explorer: another bubble is up; the gift goes on without \"%s\"", line.c_str());
    // Runs whether or not the bubble could be shown, so a busy bubble cannot hold back the gift.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { giveHeart(); }), nullptr));
}

void Explorer::giveHeart() {
    player->holdUpItem([this] { onGiftDone(); }, kHeartPicture);
    // The container is added 0.3 s into the hold-up, while done waits for the hold-up's own
    // callback.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([] { Interface::addHeartContainer(); }),
                               nullptr));
}

void Explorer::onGiftDone() {
    endHandOver();
    done = true;
}
