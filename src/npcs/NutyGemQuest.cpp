// The gem quest's nuty and its statue.
#include "npcs/NutyGemQuest.h"

#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "world/ObjectRegistry.h"

// Runs a gem exchange between a standing creature and a statue found by name in the object
// registry. The talk callback opens the sentence and walks her up, then handOver takes the gem,
// onGemShown has the statue fill, and the statue's callback leads to the thanks and finishQuest.
// Creature and statue each save their own done flag, and both also accept gemGivenAway as proof,
// so they agree after loading. The statue must be present when handOver begins, or the gem stays
// with her.
USING_NS_CC;

namespace {

const char* const kNutySheet = "nuties";
const char* const kStand = "nutyh_stand";
// Each state is prefixed with "statue_" to name its animation, so "give" becomes the "statue_give"
// that fill looks up in the cache.
const char* const kStatueStates[] = {"empty", "give", "finish"};
constexpr int kGem = 0;
constexpr float kFillFrameDelay = 0.04f;

} // namespace

// --- the statue

NutyStatue* NutyStatue::create(ValueMap& data) {
    auto* statue = new NutyStatue();
    if (!statue->initWithData(data)) {
        delete statue;
        return nullptr;
    }
    statue->autorelease();
    return statue;
}

bool NutyStatue::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    return init();
}

bool NutyStatue::init() {
    std::vector<std::string> animations;
    for (const char* state : kStatueStates)
        animations.push_back(std::string("statue_") + state);
    TalkingCharacter::dress(this, kNutySheet, "statue_empty_0000.png", animations);
    setName("NutyStatue");
    addType("NutyStatue");
    onEnter();
    return true;
}

void NutyStatue::loadState(ValueMap& progress) {
    done = TalkingCharacter::savedDone(loadedStateEntry(progress)) || NutyGemQuest::gemGivenAway();
    if (done) finish();
}

void NutyStatue::saveState(ValueMap& progress) { savedStateEntry(progress)["Done"] = done; }

// The wait is worked out from the frame count: 25 frames at 0.04 s make 1 s, then the full frame
// shows and onFull follows 0.5 s later. If the animation is not in the cache the count is 0, so
// the full frame comes at once and onFull still runs. The done flag is left alone here; finish
// sets it.
void NutyStatue::fill(const std::function<void()>& onFull) {
    Animation* give = AnimationCache::getInstance()->getAnimation("statue_give");
    const size_t frames = give ? give->getFrames().size() : 0;
    playAnimation("statue_give", 1.0f / kFillFrameDelay, false, false);
    runAction(Sequence::create(DelayTime::create(frames * kFillFrameDelay),
                               CallFunc::create([this] { showFrame("statue_finish_0000.png"); }),
                               DelayTime::create(0.5f), CallFunc::create(onFull), nullptr));
}

void NutyStatue::showFrame(const std::string& frameName) {
    // The animation is stopped first, otherwise its next frame would replace the one set here.
    stopAnimation();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame && sprite) sprite->setSpriteFrame(frame);
}

void NutyStatue::finish() {
    done = true;
    showFrame("statue_finish_0000.png");
}

// --- the nuty

bool NutyGemQuest::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    init();
    sentences = readStrings(data, "Sentences");
    answers = readStrings(data, "Answers");
    silent = !linesComplete(3, answers.size(), 2);
    return true;
}

bool NutyGemQuest::init() {
    dress(this, kNutySheet, std::string(kStand) + "_0000.png", {kStand});
    playNamedAnimation(kStand, 1.0f / 25, true);
    setTriggerCollider(Collider::create(24, 24, "Nuty", "Nuty", this));
    aiEnabled = false;
    findPlayer();
    setName("Nuty");
    addType("Ally");
    addType("Nuty");
    onEnter();
    return true;
}

bool NutyGemQuest::hasGem() { return Interface::hasItem(ItemQuest, kGem, 1); }

bool NutyGemQuest::gemGivenAway() {
    // A gem never held has a maximum of 0 and gives false, and one still held has a count above 0
    // and also gives false. A count of 0 with a maximum of 1 gives true.
    return Inventory::getItemCount(ItemQuest, kGem) == 0 && Inventory::getItemMaxCount(ItemQuest, kGem) > 0;
}

NutyStatue* NutyGemQuest::findStatue() {
    // An object that carries this name but is of another type gives null, just like no object at
    // all.
    return dynamic_cast<NutyStatue*>(ObjectRegistry::findObjectByName("NutyStatue"));
}

void NutyGemQuest::loadState(ValueMap& progress) {
    done = savedDone(loadedStateEntry(progress)) || gemGivenAway();
    if (done) currentState = 3;
}

void NutyGemQuest::saveState(ValueMap& progress) { savedStateEntry(progress)["Done"] = done; }

void NutyGemQuest::updateBehaviour(float dt) {
    updateDialogue(dt);
    aiStep(dt);
}

void NutyGemQuest::updateDialogue(float dt) {
    if (!silent && currentState < talkCount()) {
        talkStep(
            dt, getPositionY() - 30,
            [this] {
                const bool gem = hasGem();
                // Without the gem she hears sentence 0, with it sentence 1, and after the quest
                // sentence 3. Sentence 2 is the thanks, spoken by sayThanks. She is walked up only
                // if the bubble really opened.
                if (startSpeech(sentenceAt(done ? 3 : gem ? 1 : 0)) && !done && gem) walkPlayerIn(false);
            },
            [this] { handOver(); });
    }
    holdStand(kStand);
}

void NutyGemQuest::handOver() {
    if (!findStatue()) {
        // Nowhere to put the gem: she keeps it, gets her controls back, and the quest waits.
        CCLOG("NutyGemQuest %d: no NutyStatue in the room; the gem quest waits", id);
        player->unlockControls();
        return;
    }
    Interface::removeItem(ItemQuest, kGem, 1);
    player->showItemReward([this] { onGemShown(); }, answers[1]);
}

void NutyGemQuest::onGemShown() {
    // The statue is looked up again because this runs later, after the item show. If it is gone by
    // then, the thanks follow directly and the chain still reaches finishQuest, which ends the
    // hand-over.
    if (NutyStatue* statue = findStatue())
        statue->fill([this] { sayThanks(); });
    else
        sayThanks();
}

void NutyGemQuest::sayThanks() { sayThen(sentenceAt(2), [this] { onThanksShown(); }); }

void NutyGemQuest::onThanksShown() {
    closeSpeech();
    runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] { finishQuest(); }), nullptr));
}

void NutyGemQuest::finishQuest() {
    endHandOver();
    currentState = 3;
    done = true;
    // Until this call the statue only looks full. finish sets its own done flag, which its
    // saveState writes.
    if (NutyStatue* statue = findStatue()) statue->finish();
}
