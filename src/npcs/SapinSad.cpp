// The sad fir tree: its moods, its talk and the decorations' hand-over.
#include "npcs/SapinSad.h"

#include "player/PlayerObject.h"
#include "ui/Interface.h"

// Moves a wandering tree from a sad to a happy mood in exchange for three decorations. Each frame
// it stops the current move if the way is blocked or it has to stand still, then runs the talk and
// the AI step. The hand-over passes from handOver through onDecorationsShown and giveFish to
// onFishDone. Three flags steer it: handOverPending while she walks up, gifted from the thanks on,
// and done at the end, the one that is saved.
USING_NS_CC;

namespace {

const char* const kSapinSheet = "sapins";
const char* const kSadStand = "sapintriste_stand";
const char* const kHappyStand = "sapintriste_stand2";
const char* const kSadWalk = "sapintriste_walk";
const char* const kHappyWalk = "sapintriste_walk2";
// The decorations and the gift, as quest items.
constexpr int kBalls = 3, kGarland = 4, kGlasses = 5, kFish = 11;

} // namespace

bool SapinSad::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    init();
    sentences = readStrings(data, "Sentences");
    // Five lines are needed because sentences 0 to 4 are all used: three while asking, one for the
    // thanks and one for afterwards.
    silent = !linesComplete(5);
    return true;
}

bool SapinSad::init() {
    dress(this, kSapinSheet, std::string(kSadStand) + "_0000.png", {kSadStand, kHappyStand, kSadWalk, kHappyWalk});
    playNamedAnimation(kSadStand, 1.0f / 5, true);
    buildBody("Sapin");
    findPlayer();
    setName("Sapin");
    addType("Ally");
    addType("Sapin");
    onEnter();
    return true;
}

void SapinSad::loadState(ValueMap& progress) {
    // Without a saved entry the tree keeps the state it has.
    if (!loadedStateEntry(progress)) return;
    done = savedDone(loadedStateEntry(progress));
    if (done) playNamedAnimation(kHappyStand, 1.0f / 5, true);
}

void SapinSad::saveState(ValueMap& progress) { savedStateEntry(progress)["Done"] = done; }

void SapinSad::updateBehaviour(float dt) {
    if (!checkMove({"Player", "Ennemi", "NPC", "Nuty"}) || standsStill()) stopCurrentAction();
    updateDialogue(dt);
    aiStep(dt);
}

void SapinSad::onActionFinished() {
    // updateBehaviour stops the running action, and this keeps a finished one from starting the
    // next while the tree has to wait.
    if (standsStill()) return;
    nextAction();
}

// The mood follows done, not gifted. That is enough because the tree stands still between the two,
// so it does not wander in the sad pose after the gift.
void SapinSad::think() { wander(done ? kHappyStand : kSadStand, done ? kHappyWalk : kSadWalk); }

int SapinSad::decorationsHeld() {
    int held = 0;
    for (int decoration : {kBalls, kGarland, kGlasses})
        if (Interface::hasItem(ItemQuest, decoration, 1)) ++held;
    return held;
}

void SapinSad::updateDialogue(float dt) {
    if (silent) return;
    talkStep(
        dt, getPositionY() - 30,
        [this] {
            const int held = decorationsHeld();
            const int line = done ? 4 : held == 3 ? 2 : held > 0 ? 1 : 0;
            if (!startSpeech(sentenceAt(line)) || done || held < 3) return;
            // It waits where it is while she walks up, so she always reaches it.
            handOverPending = true;
            walkPlayerIn(false);
        },
        [this] { handOver(); });
    // The talk closed (she left) before the hand-over: it may wander again.
    if (!speaking && !gifted) handOverPending = false;
}

void SapinSad::handOver() {
    for (int decoration : {kBalls, kGarland, kGlasses})
        Interface::removeItem(ItemQuest, decoration, 1);
    player->showItemReward([this] { onDecorationsShown(); }, "balls");
    const Vec2 start = player->getPosition() + Vec2(0, 24);
    // Only the glasses and the garland are raised here, since "balls" is already passed to the
    // reward show.
    raiseItemPicture(ItemQuest, kGlasses, start, Vec2(-28, 28), Vec2(-2.8f, 2.8f));
    raiseItemPicture(ItemQuest, kGarland, start, Vec2(28, 28), Vec2(2.8f, 2.8f));
}

void SapinSad::onDecorationsShown() {
    // From here gifted takes over from handOverPending in standsStill, which stays true until
    // onFishDone sets done.
    gifted = true;
    handOverPending = false;
    playNamedAnimation(kHappyStand, 1.0f / 5, true);
    sayThen(sentenceAt(3), [this] { giveFish(); });
}

void SapinSad::giveFish() {
    closeSpeech();
    Interface::addItem(ItemQuest, kFish, 1);
    player->holdUpItem([this] { onFishDone(); }, "fish");
}

void SapinSad::onFishDone() {
    endHandOver();
    done = true;
}
