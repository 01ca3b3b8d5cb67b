// The generic talking creature: its kinds, talk modes, quests and enigmas.
#include "npcs/SimpleNPC.h"

#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "objects/CollectibleFunctions.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "ui/Musicom.h"

#include <algorithm>

// Drives a talking creature whose look comes from its editor name and whose talk comes from a mode
// and three parallel lists of sentences, answers and rewards. currentState is the shared index
// into all three. Each frame updateDialogue either falls silent, handles her being away, or opens
// a sentence and arms what the mode needs: a walk-up for a quest, a registered word for an enigma.
// Both ways can lead to giveReward and end by moving currentState on, and once it reaches
// talkCount() the creature has nothing more to say.
USING_NS_CC;

namespace {

const std::string kStandSuffix = "_stand";
const std::string kWalkSuffix = "_walk";

// The kinds by the text their editor name contains, first match wins: (text, sheet, name).
struct Kind {
    const char* text;
    const char* sheet;
    const char* name;
};
// The order matters: a name containing both "nuty" and "frog" becomes a Nuty. The search is
// case-sensitive.
const Kind kKinds[] = {{"sapin", "sapins", "Sapin"}, {"nuty", "nuties", "Nuty"}, {"lizy", "lizies", "Lizy"},
                       {"frog", "froggs", "Froggy"}};

} // namespace

SimpleNPC* SimpleNPC::create(ValueMap& data) {
    auto* npc = new SimpleNPC();
    if (!npc->initWithData(data)) {
        delete npc;
        return nullptr;
    }
    npc->autorelease();
    return npc;
}

// The text must match exactly. Anything else gives None, and updateDialogue then keeps the
// creature silent. Special has no branch of its own there, so its sentence is simply repeated.
SimpleNPC::TalkMode SimpleNPC::talkModeFrom(const std::string& text) {
    if (text == "IsEnigma") return Enigma;
    if (text == "IsSpecial") return Special;
    if (text == "IsQuest") return Quest;
    if (text == "IsAlea") return Alea;
    return None;
}

bool SimpleNPC::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    // The name must be read before init, which derives the kind, the first frame and both
    // animation names from it.
    editorName = data["EditorName"].asString();
    init();
    talkMode = talkModeFrom(data["MusicomEnigma"].asString());
    sentences = readStrings(data, "Sentences");
    answers = readStrings(data, "Answers");
    rewards = readStrings(data, "Rewards");
    findPlayer();
    speaking = false;
    leaveTimer = 0;
    return true;
}

bool SimpleNPC::init() {
    // A name that matches no kind is treated as a Nuty, the entry at index 1.
    const Kind* kind = &kKinds[1];
    for (const Kind& k : kKinds)
        if (editorName.find(k.text) != std::string::npos) {
            kind = &k;
            break;
        }
    setSpriteSheet(true, kind->sheet + std::to_string(zDepth), kind->sheet);
    const std::string firstFrame = editorName + kWalkSuffix + "_0000.png";
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(firstFrame))
        setSprite(Sprite::createWithSpriteFrameName(firstFrame));
    else
        CCLOG("SimpleNPC: no frame %s", firstFrame.c_str());
    walkAnimation = editorName + kWalkSuffix;
    standAnimation = editorName + kStandSuffix;
    if (Animation* walk = buildAnimation(walkAnimation, kind->sheet)) addAnimation(walk, walkAnimation);
    Animation* stand = nullptr;
    // Only the Lizy kind builds a real standing animation. The others stand on the first walk
    // frame, and if that frame is missing no stand animation is added.
    if (std::string(kind->name) == "Lizy") {
        stand = buildAnimation(standAnimation, kind->sheet);
    } else if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(firstFrame)) {
        stand = Animation::createWithSpriteFrames({frame}, 0.2f);
    }
    if (stand) {
        addAnimation(stand, standAnimation);
        playNamedAnimation(standAnimation, 1.0f / 5, true);
    }
    // The body is built as "Nuty" for all kinds; only the name and the last type follow the kind.
    buildBody("Nuty");
    addType("Ally");
    setName(kind->name);
    addType(kind->name);
    onEnter();
    return true;
}

// The answer and reward lists may be shorter than the sentences. With two rewards, index 2 gives
// an empty string, which onEnigmaSolved takes as no reward.
std::string SimpleNPC::entryOf(const std::vector<std::string>& list, int index) {
    if (index < 0 || size_t(index) >= list.size()) return "";
    return list[size_t(index)];
}

void SimpleNPC::loadState(ValueMap& progress) {
    const ValueMap* entry = loadedStateEntry(progress);
    if (!entry) return;
    auto found = entry->find("CurrentState");
    const int saved = found == entry->end() ? 0 : found->second.asInt();
    // A damaged entry never points before the first sentence or past the silence after the last.
    currentState = std::max(0, std::min(saved, talkCount()));
}

void SimpleNPC::saveState(ValueMap& progress) { savedStateEntry(progress)["CurrentState"] = currentState; }

void SimpleNPC::updateBehaviour(float dt) {
    if (!checkMove({"Player", "Ennemi", "NPC", "Nuty", "Lizy", "Froggy", "Sapin"})) stopCurrentAction();
    updateDialogue(dt);
    aiStep(dt);
}

void SimpleNPC::think() { wander(standAnimation, walkAnimation); }

void SimpleNPC::updateDialogue(float dt) {
    const int count = talkCount();
    // An empty sentence list also ends here, since state 0 is not below a count of 0. That keeps
    // the modulo further down from dividing by zero.
    if (talkMode == None || currentState >= count) {
        if (Musicom::isEnigmaRegistered(id)) Musicom::unregisterEnigma(id);
        holdStand(standAnimation);
        return;
    }
    leaveTimer -= dt;
    const float floorY = collider ? collider->getRect().getMinY() : getPositionY();
    if (!playerNear(floorY)) {
        updateFarSpeech();
        // The answer word is withdrawn when she walks away, so it is registered again with the
        // next sentence she is told.
        Musicom::unregisterEnigma(id);
        holdStand(standAnimation);
        return;
    }
    // A new index is drawn every frame she is near, even while a bubble is up, but it matters only
    // in the frame where a sentence opens.
    if (talkMode == Alea) currentState = GameRandom::next() % count;
    if (!speaking && playerCanTalk() && startSpeech(sentenceAt(currentState))) {
        const std::string answer = entryOf(answers, currentState);
        if (talkMode == Quest) {
            const CollectibleFunctions::ItemRef item =
                CollectibleFunctions::objectToItem(CollectibleFunctions::objectFromName(answer));
            // Without the item the sentence is just spoken. With it she is walked up, which leads
            // to the exchange below.
            if (Interface::hasItem(item.category, item.index, 1)) walkPlayerIn(false);
        } else if (talkMode == Enigma) {
            Musicom::registerEnigmaWord(id, [this] { onEnigmaSolved(); }, nullptr, true, false, false, answer);
        }
    }
    if (speaking) leaveTimer = 1;
    if (playerReady && speechDone) {
        // Both flags are lowered at once so that the exchange starts a single time.
        playerReady = speechDone = false;
        closeSpeech();
        player->showItemReward([this] { onItemShown(); }, entryOf(answers, currentState));
    }
    holdStand(standAnimation);
}

void SimpleNPC::onItemShown() { sayThen("tadai", [this] { giveReward(); }); }

void SimpleNPC::giveReward() {
    closeSpeech();
    player->holdUpItem([this] { onRewardDone(); }, entryOf(rewards, currentState));
}

void SimpleNPC::onRewardDone() {
    endHandOver();
    // The index moves on only now, because giveReward still needs the old one to find the reward.
    ++currentState;
}

void SimpleNPC::onEnigmaSolved() {
    // An enigma without a reward skips the thanks and the item show and goes straight to the next
    // sentence.
    if (entryOf(rewards, currentState).empty()) {
        ++currentState;
        endHandOver();
        return;
    }
    sayThen("datan", [this] { giveReward(); });
}
