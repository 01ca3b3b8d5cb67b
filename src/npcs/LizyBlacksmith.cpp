// The lizy smith: sentences by the pieces held, and the mending of the lava key.
#include "npcs/LizyBlacksmith.h"

#include "core/AnimationBuilder.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"

// Trades four quest pieces for one restored key while the creature wanders and talks. Each
// updateBehaviour stops a blocked move, runs the dialogue, then the AI step. Once she stands near
// with all four pieces and the bubble opens, walkPlayerIn brings her up, and the hand-over then
// runs as a chain of callbacks: handOver, onPiecesShown, giveKey, onKeyShown. The done flag rises
// at the very end of that chain.
USING_NS_CC;

namespace {

const char* const kWalk = "lizy1_walk";
// The broken key and the three stones, as quest items.
constexpr int kLavaKey = 6, kLavaKeyRestored = 7, kStone1 = 8, kStone2 = 9, kStone3 = 10;
// Counting and removal both loop over this table, so a hand-over takes exactly the pieces that
// were counted. The 4 tested in updateDialogue is its length.
const int kPieces[] = {kStone1, kStone2, kStone3, kLavaKey};

} // namespace

LizyBlacksmith* LizyBlacksmith::create(ValueMap& data) {
    auto* smith = new LizyBlacksmith();
    if (!smith->initWithData(data)) {
        delete smith;
        return nullptr;
    }
    smith->autorelease();
    return smith;
}

bool LizyBlacksmith::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    NonPlayable::init();
    init();
    sentences = readStrings(data, "Sentences");
    return true;
}

bool LizyBlacksmith::init() {
    setSpriteSheet(true, "lizies" + std::to_string(zDepth), "lizies");
    const std::string firstFrame = std::string(kWalk) + "_0000.png";
    // The frame is looked up first because createWithSpriteFrameName asserts on an unknown name in
    // debug builds.
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(firstFrame))
        setSprite(Sprite::createWithSpriteFrameName(firstFrame));
    else
        CCLOG("LizyBlacksmith: no frame %s", firstFrame.c_str());
    if (Animation* walk = buildAnimation(kWalk, "lizies")) {
        addAnimation(walk, kWalk);
        playNamedAnimation(kWalk, 1.0f / 5, true);
    }
    buildBody("Lizy");
    addType("Ally");
    setName("Lizy");
    addType("Lizy");
    findPlayer();
    onEnter();
    return true;
}

int LizyBlacksmith::piecesOwned() {
    int owned = 0;
    for (int piece : kPieces)
        if (Interface::hasItem(ItemQuest, piece, 1)) ++owned;
    return owned;
}

void LizyBlacksmith::updateBehaviour(float dt) {
    if (!checkMove({"Player", "Ennemi", "NPC", "Nuty"})) stopCurrentAction();
    updateDialogue(dt);
    aiStep(dt);
}

void LizyBlacksmith::think() { wander("", kWalk); }

void LizyBlacksmith::updateDialogue(float dt) {
    leaveTimer -= dt;
    if (!playerNear(getPositionY() - 30)) {
        updateFarSpeech();
    } else {
        const int owned = piecesOwned();
        if (!speaking && playerCanTalk()) {
            const int line = done ? 4 : owned == 4 ? 2 : owned > 0 ? 1 : 0;
            if (startSpeech(sentenceAt(line)) && !done && owned == 4) walkPlayerIn(false);
        }
        if (speaking) {
            leaveTimer = 1;
            // Both flags must be up before the exchange starts. handOver lowers them first, so the
            // next frame does not start it again.
            if (playerReady && speechDone) handOver();
        }
    }
    holdStand("");
}

void LizyBlacksmith::handOver() {
    playerReady = speechDone = false;
    closeSpeech();
    for (int piece : kPieces)
        Interface::removeItem(ItemQuest, piece, 1);
    player->showItemReward([this] { onPiecesShown(); }, "lavastone2");
    const Vec2 start = player->getPosition() + Vec2(0, 24);
    // The second stone has no picture here, as "lavastone2" already goes to the reward show above.
    raiseItemPicture(ItemQuest, kStone1, start, Vec2(-28, 28), Vec2(-2.8f, 2.8f));
    raiseItemPicture(ItemQuest, kStone3, start, Vec2(28, 28), Vec2(2.8f, 2.8f));
    raiseItemPicture(ItemQuest, kLavaKey, start, Vec2(0, 14), Vec2(2.8f, 2.8f));
}

void LizyBlacksmith::onPiecesShown() { sayThen(sentenceAt(3), [this] { giveKey(); }); }

void LizyBlacksmith::giveKey() {
    closeSpeech();
    Interface::addItem(ItemQuest, kLavaKeyRestored, 1);
    player->holdUpItem([this] { onKeyShown(); }, "lavakey_restored");
}

void LizyBlacksmith::onKeyShown() {
    endHandOver();
    done = true;
}
