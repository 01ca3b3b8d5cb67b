// The token trader: sentences by the collectibles held, the 25-for-one trade and its achievement.
#include "npcs/TokenNPC.h"

#include "core/AnimationBuilder.h"
#include "core/SteamManager.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"

// Trades kTradeCount of one wanted collectible for a token, a single time, and otherwise chooses a
// line by how many the heroine holds. Each frame tests the step ahead, then runs the dialogue,
// then the wandering. With enough items the trade goes through a chain of callbacks: she walks up,
// the items are taken and shown, the thanks are said, the token is given and held up, and
// onTokenShown closes the trade. handOverPending spans this chain and keeps the trader from
// planning a walk.
USING_NS_CC;

namespace {

struct Wanted {
    const char* name;
    const char* achievement;
};
// By index in the collection; anything unknown counts as diamonds, which earn no achievement here.
const Wanted kWanted[] = {{"diamond", "ACH_DIAMS"}, {"berry", "ACH_BERRIES"}, {"bug", "ACH_BUGS"}, {"star", "ACH_STARS"}};

const char* const kTokenSheets[][2] = {{"sapin", "sapins"}, {"nuty", "nuties"}, {"lizy", "lizies"}, {"frog", "froggs"}};

} // namespace

TokenNPC* TokenNPC::create(ValueMap& data) {
    auto* npc = new TokenNPC();
    if (!npc->initWithData(data)) {
        delete npc;
        return nullptr;
    }
    npc->autorelease();
    return npc;
}

bool TokenNPC::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    // The name has to be read before init, which derives the sheet, the first frame and both
    // animation names from it.
    editorName = data["EditorName"].asString();
    init();
    sentences = readStrings(data, "Sentences");
    return true;
}

bool TokenNPC::init() {
    std::string sheet = "nuties";
    // The first fragment found in the name decides: "frog_a" takes "froggs", and a name with none
    // of them keeps "nuties".
    for (const auto& kind : kTokenSheets)
        if (editorName.find(kind[0]) != std::string::npos) {
            sheet = kind[1];
            break;
        }
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    const std::string firstFrame = editorName + "_walk_0000.png";
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(firstFrame);
    if (frame)
        setSprite(Sprite::createWithSpriteFrame(frame));
    else
        CCLOG("TokenNPC: no frame %s", firstFrame.c_str());
    walkAnimation = editorName + "_walk";
    standAnimation = editorName + "_stand";
    if (Animation* walk = buildAnimation(walkAnimation, sheet)) addAnimation(walk, walkAnimation);
    // On the "lizies" sheet the stand is a single still picture, the first walk frame; if that
    // frame is missing no stand animation is added.
    Animation* stand = sheet == "lizies" ? (frame ? Animation::createWithSpriteFrames({frame}, 0.2f) : nullptr)
                                         : buildAnimation(standAnimation, sheet);
    if (stand) addAnimation(stand, standAnimation);
    playStand();
    buildBody("TokenPNC");
    addType("Ally");
    setName("TokenPNC");
    addType("TokenPNC");
    findPlayer();
    onEnter();
    return true;
}

void TokenNPC::playStand() {
    // A stand already showing is left alone, so repeated calls do not throw it back to its first
    // frame.
    if (!isShowingAnimation(standAnimation)) playNamedAnimation(standAnimation, 1.0f / 5, true);
}

std::string TokenNPC::wantedName() { return kWanted[wantedIndex()].name; }

int TokenNPC::wantedIndex() {
    const std::string wanted = data["ObjectForToken"].asString();
    for (int i = 1; i < 4; ++i)
        if (wanted == kWanted[i].name) return i;
    return 0;
}

void TokenNPC::loadState(ValueMap& progress) {
    const ValueMap* entry = loadedStateEntry(progress);
    if (!entry) return;
    auto found = entry->find("Done");
    traded = found != entry->end() && found->second.asBool();
    if (traded) playStand();
}

void TokenNPC::saveState(ValueMap& progress) { savedStateEntry(progress)["Done"] = traded; }

void TokenNPC::updateBehaviour(float dt) {
    // From the start of a trade talk until the token is hers the trader stays put: she is walked up
    // to where it stood, and a trader that wandered out of reach would leave her locked.
    if (!checkMove({"Player", "Ennemi", "NPC", "Nuty"}) || (tradeShown && !traded) || handOverPending)
        stopCurrentAction();
    // The dialogue comes before the wandering, so a trade begun on this frame has set
    // handOverPending before aiStep runs.
    updateDialogue(dt);
    aiStep(dt);
}

void TokenNPC::think() {
    if (handOverPending) return;
    wander(standAnimation, walkAnimation);
}

void TokenNPC::updateDialogue(float dt) {
    leaveTimer -= dt;
    // The floor is taken 30 px under the trader's position: at y = 100 it is 70, and her feet must
    // be above 65 and below 118.
    if (!playerNear(getPositionY() - 30)) {
        updateFarSpeech();
        return;
    }
    const int held = Interface::itemCount(ItemCollection, wantedIndex());
    if (!speaking && playerCanTalk()) {
        const int line = traded ? 4 : held >= kTradeCount ? 2 : held >= 1 ? 1 : 0;
        // The trade begins only if its line really appeared. startSpeech must also come before
        // walkPlayerIn, because it clears the playerReady flag that the walk sets.
        if (startSpeech(sentenceAt(line)) && !traded && held >= kTradeCount) {
            handOverPending = true;
            walkPlayerIn(true);
        }
    }
    if (speaking) leaveTimer = 1;
    // The items are taken only after she has arrived and the line has ended. Clearing both flags
    // makes this happen once, and speaking stays true so that no other line starts while the items
    // are shown.
    if (speaking && playerReady && speechDone) {
        playerReady = speechDone = false;
        closeSpeech();
        Interface::removeItem(ItemCollection, wantedIndex(), kTradeCount);
        player->showItemReward([this] { onItemsShown(); }, wantedName());
    }
}

void TokenNPC::onItemsShown() {
    tradeShown = true;
    playStand();
    sayThen(sentenceAt(3), [this] { giveToken(); });
}

void TokenNPC::giveToken() {
    closeSpeech();
    // Slot 4 comes after the four wanted kinds, 0 to 3, so wantedIndex never returns it.
    Interface::addItem(ItemCollection, 4, 1);
    player->holdUpItem([this] { onTokenShown(); }, "token");
    const std::string wanted = data["ObjectForToken"].asString();
    const int index = wantedIndex();
    // Only a trade for an item actually named earns its achievement.
    if (index > 0 || wanted == "diamond") SteamManager::getInstance()->setAchievement(kWanted[index].achievement);
}

void TokenNPC::onTokenShown() {
    endHandOver();
    traded = true;
    handOverPending = false;
}
