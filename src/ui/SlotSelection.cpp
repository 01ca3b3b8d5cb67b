// The save-slot screen.
#include "ui/SlotSelection.h"

#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameGlobals.h"
#include "core/ResourceArchives.h"
#include "core/SaveSlots.h"
#include "effects/ActionPrompts.h"
#include "effects/CustomLabel.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "ui/DialBox.h"
#include "ui/Inventory.h"
#include "ui/MenuInput.h"
#include "ui/SliderValue.h"

#include <algorithm>

// Save slots are browsed as a column of cards, from which a game is started, copied, erased or
// replaced by a NewGame+. Each action reads the slot afresh with loadSaveSlot, writes changes
// back, and has refreshCard redraw from what was stored. selectedSlot and ngpPreview are the state
// shared between the actions. While a box is open or a launch is running the update is
// unscheduled, so a path that returns to the cards must schedule it again. Starting a slot ends in
// gameSceneMaker, which receives the slot's entry name.
USING_NS_CC;

// Must be set before a slot is launched: startSlot calls it with "continue" or "new" plus the slot
// index, and while it is empty only logs and stays on the current scene.
std::function<Scene*(const std::string&)> SlotSelection::gameSceneMaker;

namespace {
constexpr int kPromptZ = 6;
constexpr int kSlotsMusic = 1;
constexpr int kEffectNewGame = 1;
// Hearts created per card, in two rows of ten; those beyond the saved containers are hidden.
constexpr int kHearts = 20;
constexpr int kFirefliesFull = 50;
// The bottom prompts keep this far inside the cards' column and this far apart.
constexpr float kColumnMargin = 4;
constexpr float kPromptGap = 6;
// The counts' pictures are drawn at 12 px.
constexpr float kCountPictureScale = 0.75f;
const Color3B kSlotsYellow(255, 255, 0);
const char* const kPurse = "bourse";
const char* const kFireflies = "luciole_miniquete";
const char* const kCongratulations =
    "Congratulations! You defeated Anguis! You can Continue or Start a NewGame+. In a NewGame+ you keep your "
    "marbles and you can increase the difficulty.";
const char* const kKeepPlayingHint =
    "You can start a NewGame+ from this slot anytime by pressing the Right or Left key";

// A missing key and a value of another type both give an empty map, so nested lookups such as
// EndGame then EndedGame need no check in between.
ValueMap valueMapAt(const ValueMap& map, const std::string& key) {
    auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::MAP ? found->second.asValueMap()
                                                                             : ValueMap();
}

bool has(const ValueMap& map, const std::string& key) {
    return map.find(key) != map.end();
}

int intAt(const ValueMap& map, const std::string& key) {
    auto found = map.find(key);
    return found != map.end() ? found->second.asInt() : 0;
}

bool boolAt(const ValueMap& map, const std::string& key) {
    auto found = map.find(key);
    return found != map.end() && found->second.asBool();
}

bool endedGame(const ValueMap& state) {
    return boolAt(valueMapAt(state, "EndGame"), "EndedGame");
}

// How many of the names are held.
int levelOf(const ValueMap& source, std::initializer_list<const char*> names) {
    // Each held name adds one, whatever its place in the list: sword1 and sword2 together give 2,
    // either one alone gives 1, none gives 0.
    int level = 0;
    for (const char* name : names)
        if (intAt(source, name) > 0) ++level;
    return level;
}

CustomLabel* numberLabel(int value, bool highlighted) {
    // The label may be null; fillCard hands it to put, which skips null nodes.
    CustomLabel* label = CustomLabel::createBitmapOnly(std::to_string(value), 0);
    if (label && highlighted) label->setColor(kSlotsYellow);
    return label;
}
} // namespace

SlotSelection* SlotSelection::create(std::function<void()> close) {
    auto* screen = new SlotSelection();
    if (!screen->init(std::move(close))) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

SlotSelection::~SlotSelection() {
    MenuInput::releaseController(controller);
}

// A slot holding only EndGame is not empty: it is a NewGame+ that was begun and has no Player yet.
// Copying must not take it as a free target, and it can still be erased.
bool SlotSelection::isEmptySlot(const ValueMap& state) {
    return !has(state, "Player") && !has(state, "EndGame");
}

// Builds a map with the same keys as a saved Player, so fillCard can draw a game that does not
// exist yet. Only the marbles come from the finished game.
ValueMap SlotSelection::newGamePlusPreview(int marbles) {
    ValueMap preview;
    for (const std::vector<std::string>& names : stackableItemNames)
        for (const std::string& name : names) {
            // The zeros go in first, so that a name given a value below keeps it even if these
            // lists contain it too.
            preview[name] = Value(0);
            preview["Max" + name] = Value(0);
        }
    preview["sword0"] = Value(1);
    preview["tunique0"] = Value(1);
    preview[kPurse] = Value(marbles);
    preview["MaxLife"] = Value(5);
    // Life counts two points to a heart: 10 points fill the 5 containers.
    preview["Life"] = Value(10);
    return preview;
}

bool SlotSelection::init(std::function<void()> close) {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    // The layer's origin is moved to the middle of the screen, so the positions of cards, title
    // and prompts are offsets from the centre.
    setPosition(visible.width / 2, visible.height / 2);
    setCascadeOpacityEnabled(true);
    selectedSlot = 0;
    onClose = std::move(close);
    controller = GameController::create();
    cardPositions = {Vec2(0, 70), Vec2(0, 0), Vec2(0, -70)};

    // These frames must be registered before refreshAllCards runs, because fillCard looks its
    // pictures up by frame name. A sheet that cannot be loaded is skipped, and empty sprites then
    // take the place of the portrait or hearts whose frames are not found.
    for (const auto& sheet : {std::make_pair("player.dat", "playerSpriteSheet_armor0_sword0.png"),
                              std::make_pair("musicom.dat", "ui_musicom.png")}) {
        Texture2D* texture = getTextureFromArchive(sheet.first, sheet.second);
        if (!texture) continue;
        texture->setAliasTexParameters();
        addSpriteFramesWithTexture(sheet.second == std::string("ui_musicom.png") ? "ui_musicom" : "playerSpriteSheet",
                                   texture);
    }

    addChild(MenuInput::archivePicture("divers_menus.dat", "select_bg.png"));
    Sprite* titleFrame = Sprite::createWithSpriteFrameName("fond_soustitres.png");
    if (!titleFrame) titleFrame = Sprite::create();
    titleFrame->setPosition(0, 120);
    addChild(titleFrame, kPromptZ);
    if (CustomLabel* title = MenuInput::label("Select a file", 0)) {
        title->setPosition(0, 120);
        addChild(title, kPromptZ);
    }
    const std::pair<int, const char*> prompts[] = {
        {InputAction::Back, "Back"}, {InputAction::Erase, "Erase"}, {InputAction::Copy, "Copy"}};
    for (int i = 0; i < 3; ++i) {
        Sprite* prompt = createActionPrompt(prompts[i].first, prompts[i].second);
        addChild(prompt, kPromptZ);
        otherPrompts[size_t(i)] = prompt;
    }

    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        Sprite* card = MenuInput::archivePicture("divers_menus.dat", "slot.png");
        card->setPosition(cardPositions[size_t(slot)]);
        card->setTag(kFirstCardTag + slot);
        card->setCascadeOpacityEnabled(true);
        addChild(card);
        cards[size_t(slot)] = card;
        ngpPreview[size_t(slot)] = false;
    }
    // The cards have to exist by now: layOutPrompts measures the first one for the column's width,
    // and refreshCard empties or replaces the one it finds.
    setOkPrompt(has(loadSaveSlot(0), "Player") ? "Continue" : "New", -160);
    refreshAllCards();
    scheduleUpdate();
    return true;
}

// The layer starts at opacity 0 and fades in over one second; the cascade set in init carries the
// fade to its children. The controller is made again if it was given up before the screen is
// entered.
void SlotSelection::onEnter() {
    Layer::onEnter();
    if (!controller) controller = GameController::create();
    setOpacity(0);
    runAction(SmoothFadeIn::create(1.0f, 0, 255));
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        sound->musicFade = 0.0f;
        sound->fadeInMusic(2.0f, 1.0f);
        sound->playMusic(kSlotsMusic);
    }
}

// The Ok prompt is rebuilt whenever its word changes, since its width changes with it; the whole
// row is then laid out again. The tag keeps a single Ok prompt on the layer.
void SlotSelection::setOkPrompt(const std::string& key, float x) {
    removeChildByTag(kPromptTag);
    okPromptKey = key;
    Sprite* prompt = createActionPrompt(InputAction::Ok, key);
    prompt->setTag(kPromptTag);
    addChild(prompt, kPromptZ);
    layOutPrompts(x);
}

void SlotSelection::layOutPrompts(float okX) {
    // Each prompt stands at its own place under the cards, moved in where its words would pass the
    // column's edge ("Continue" under the Ok key at the left end). A row that cannot stand so, clear
    // of its neighbours (a language with longer words), is spread evenly across the column.
    Node* row[4] = {getChildByTag(kPromptTag), otherPrompts[0], otherPrompts[1], otherPrompts[2]};
    float x[4] = {okX, -60, 60, 160};
    float width[4] = {};
    for (int i = 0; i < 4; ++i)
        width[i] = row[i] ? row[i]->getContentSize().width * row[i]->getScaleX() : 0.0f;
    const float half = (cards[0] ? cards[0]->getContentSize().width / 2 : 186.0f) - kColumnMargin;
    bool fits = true;
    for (int i = 0; i < 4; ++i) {
        // With a card 372 wide, half is 186 - 4 = 182. A prompt 60 wide asked to stand at -160
        // would begin at -190, so its centre moves to -182 + 30 = -152.
        x[i] = std::min(std::max(x[i], -half + width[i] / 2), half - width[i] / 2);
        // Continuing that example, the prompt ends at -122 and needs its neighbour to begin at
        // -116 or later: one 80 wide at -60 begins at -100 and fits, one 120 wide begins at -120
        // and does not.
        if (i > 0 && x[i - 1] + width[i - 1] / 2 + kPromptGap > x[i] - width[i] / 2) fits = false;
    }
    if (!fits) {
        // The space left over is shared between the three gaps: widths totalling 340 in a column
        // of 364 leave 24, so 8 each. The outer prompts then touch the column's edges.
        const float gap = (2 * half - (width[0] + width[1] + width[2] + width[3])) / 3;
        float left = -half;
        for (int i = 0; i < 4; ++i) {
            x[i] = left + width[i] / 2;
            left += width[i] + gap;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (row[i]) row[i]->setPosition(x[i], -120);
}

// At most one action runs per frame, the first that matches in this order, so a cursor move wins
// over Ok when both are pressed. Without a controller nothing is read.
void SlotSelection::update(float) {
    if (!controller) return;
    MenuInput::refreshPadsEvery60Frames();
    auto pressed = [this](int action) { return MenuInput::pressed(controller, action); };
    const bool down = pressed(InputAction::Down);
    if (down || pressed(InputAction::Up)) {
        moveCursor(down);
    } else if (pressed(InputAction::Left) || pressed(InputAction::Right)) {
        togglePreview();
    } else if (MenuInput::confirmPressed(controller)) {
        chooseSlot();
    } else if (MenuInput::backPressed(controller)) {
        goBack();
    } else if (pressed(InputAction::Copy)) {
        copySlot();
    } else if (pressed(InputAction::Erase)) {
        askErase();
    }
}

void SlotSelection::moveCursor(bool down) {
    if (Node* highlight = cards[size_t(selectedSlot)]->getChildByTag(kHighlightTag)) highlight->setVisible(false);
    // Adding 2 modulo 3 steps back by one without going negative: Up from slot 0 gives 2, Up from
    // slot 2 gives 1. This relies on there being three slots.
    selectedSlot = (selectedSlot + (down ? 1 : 2)) % kSaveSlotCount;
    if (Node* highlight = cards[size_t(selectedSlot)]->getChildByTag(kHighlightTag)) highlight->setVisible(true);
    MenuInput::play(MenuInput::kEffectCursor);
    const ValueMap state = loadSaveSlot(selectedSlot);
    // A previewed NewGame+ reads "New" although the slot still holds a Player, because Ok would
    // then replace that game.
    setOkPrompt(!has(state, "Player") || ngpPreview[size_t(selectedSlot)] ? "New" : "Continue", -160);
    if (endedGame(state)) addArrows(cards[size_t(selectedSlot)]);
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        if (slot == selectedSlot) continue;
        cards[size_t(slot)]->removeChildByTag(kLeftArrowTag, true);
        cards[size_t(slot)]->removeChildByTag(kRightArrowTag, true);
    }
}

// Left and Right do the same thing: both flip the preview of a finished game. On other slots only
// the sound plays.
void SlotSelection::togglePreview() {
    ValueMap state = loadSaveSlot(selectedSlot);
    if (endedGame(state)) {
        bool& preview = ngpPreview[size_t(selectedSlot)];
        preview = !preview;
        removeChildByTag(kPromptTag);
        const bool countsAsNew = !has(state, "Player") || preview;
        if (countsAsNew && has(state, "Player")) {
            ValueMap endGame = valueMapAt(state, "EndGame");
            // The preview card takes its marbles from EndGame, not from Player, so they are copied
            // there first: a Player with 120 marbles gives a preview showing 120. The write must
            // come before refreshCard, which loads the slot again.
            endGame["Marbles"] = Value(intAt(valueMapAt(state, "Player"), kPurse));
            state["EndGame"] = Value(endGame);
        }
        if (countsAsNew && !writeSaveSlot(selectedSlot, state, false))
            CCLOG("slot %d: the marbles of the preview could not be written", selectedSlot);
        refreshCard(selectedSlot);
        setOkPrompt(countsAsNew ? "New" : "Continue", -150);
    }
    MenuInput::play(MenuInput::kEffectCursor);
}

void SlotSelection::refreshAllCards() {
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
        refreshCard(slot);
}

void SlotSelection::addArrows(Sprite* card) {
    // The arrows are added as a pair, so the left one stands for both; this makes repeated calls
    // on the same card harmless.
    if (card->getChildByTag(kLeftArrowTag)) return;
    const Size cardSize = card->getContentSize();
    for (int side = 0; side < 2; ++side) {
        Sprite* arrow = MenuInput::archivePicture("divers_menus.dat", "ngp_arrow.png");
        // The arrows stand outside the card, 5 away from its edges: one 10 wide is centred at -10
        // on the left and at the card's width + 10 on the right.
        const float half = arrow->getContentSize().width * 0.5f;
        if (side == 0) {
            arrow->setFlippedX(true);
            arrow->setPosition(-half - 5, cardSize.height * 0.5f);
            arrow->setTag(kLeftArrowTag);
        } else {
            arrow->setPosition(cardSize.width + half + 5, cardSize.height * 0.5f);
            arrow->setTag(kRightArrowTag);
        }
        arrow->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(0.15f), SmoothFadeOut::create(0.7f, 255, 100), DelayTime::create(0.1f),
            SmoothFadeIn::create(0.7f, 100, 255), nullptr)));
        card->addChild(arrow);
    }
}

// Rebuilds one card from its stored state, so callers write the slot and set ngpPreview before
// calling. The slot need not be the selected one: copySlot redraws its target while the cursor
// stays on the source.
void SlotSelection::refreshCard(int slot) {
    const ValueMap state = loadSaveSlot(slot);
    const ValueMap endGame = valueMapAt(state, "EndGame");
    const bool preview = ngpPreview[size_t(slot)];
    const bool selected = slot == selectedSlot;
    // A reference into the array, so a replacement sprite is stored in cards as well. With a plain
    // pointer, moveCursor would go on using the removed card.
    Sprite*& card = cards[size_t(slot)];
    const bool ngpLook = (has(state, "EndGame") && boolAt(endGame, "NGP")) || preview;
    const char* highlightName = "slot_selected.png";
    if (ngpLook) {
        // Removing the old card also takes its highlight, arrows and contents, which is why they
        // are added again below.
        if (card) card->removeFromParentAndCleanup(true);
        card = MenuInput::archivePicture("divers_menus.dat", "slot_ngp.png");
        card->setPosition(cardPositions[size_t(slot)]);
        card->setTag(kFirstCardTag + slot);
        card->setCascadeOpacityEnabled(true);
        addChild(card);
        highlightName = "slot_ngp_selected.png";
    } else {
        card->removeAllChildrenWithCleanup(true);
    }
    Sprite* highlight = MenuInput::archivePicture("divers_menus.dat", highlightName);
    highlight->setPosition(card->getContentSize().width / 2, card->getContentSize().height / 2);
    highlight->setTag(kHighlightTag);
    highlight->setVisible(selected);
    card->addChild(highlight, 0);

    if (endedGame(state) && selected) addArrows(card);
    for (int other = 0; other < kSaveSlotCount; ++other) {
        // The test is against selectedSlot, not the slot being redrawn, so redrawing another card
        // leaves the arrows of the selected one alone.
        if (other == selectedSlot || !cards[size_t(other)]) continue;
        cards[size_t(other)]->removeChildByTag(kLeftArrowTag, true);
        cards[size_t(other)]->removeChildByTag(kRightArrowTag, true);
    }
    // Nothing is saved here: the card stays plain, and the Ok prompt under the cards says "New".
    if (isEmptySlot(state)) return;
    // The saved game is drawn only when there is a Player and no preview. A previewed slot, or one
    // whose NewGame+ has no Player yet, shows the starting equipment with the marbles kept in
    // EndGame.
    if (has(state, "Player") && !preview)
        fillCard(card, valueMapAt(state, "Player"), saveSlotPath(slot));
    else
        fillCard(card, newGamePlusPreview(intAt(endGame, "Marbles")), saveSlotPath(slot));
}

void SlotSelection::fillCard(Sprite* card, const ValueMap& source, const std::string& file) {
    const Vec2 centre(card->getContentSize().width / 2, card->getContentSize().height / 2);
    // Offsets are measured from the card's centre, and a null node is skipped, so one missing
    // picture or label leaves a gap without stopping the rest of the card.
    auto put = [&](Node* node, const Vec2& offset, int z) {
        if (!node) return;
        node->setPosition(centre + offset);
        card->addChild(node, z);
    };
    // Levels start at 0 for the first sword and tunic, and the labels show level + 1, in yellow at
    // the top: both later swords held gives level 2, shown as a yellow 3.
    const int sword = levelOf(source, {"sword1", "sword2"});
    const int tunic = levelOf(source, {"tunique1", "tunique2", "tunique3"});
    const int ring = levelOf(source, {"ring0", "ring1"});

    if (intAt(source, "crystal") > 0) put(createItemUiSprite(ItemCrystal, 0), Vec2(-6.5f, -8.5f), 6);
    put(createItemUiSprite(ItemSword, sword), Vec2(-79.5f, 11.5f), 6);
    put(numberLabel(sword + 1, sword == 2), Vec2(-64, 13), 0);
    put(createItemUiSprite(ItemTunic, tunic), Vec2(-42, 14), 6);
    put(numberLabel(tunic + 1, tunic == 3), Vec2(-27, 13), 0);
    // For the ring, level 0 means none is held, so the picture index is one less than the level.
    if (ring >= 1) put(createItemUiSprite(ItemRing, ring - 1), Vec2(-4, 14), 6);

    // The portrait wears the slot's tunic and sword: the stand frames drawn from that picture.
    Sprite* portrait = Sprite::createWithSpriteFrameName("player_stand_0000.png");
    if (!portrait) portrait = Sprite::create();
    // Tunic level 1 with sword level 2 asks for "playerSpriteSheet_armor1_sword2.png". If that
    // picture or the animation is missing, the portrait stays still in the frame it was created
    // with.
    Texture2D* outfit = getTextureFromArchive(
        "player.dat", "playerSpriteSheet_armor" + std::to_string(tunic) + "_sword" + std::to_string(sword) + ".png");
    Animation* stand = buildAnimation("player_stand", "playerSpriteSheet");
    if (outfit && stand && !stand->getFrames().empty()) {
        outfit->setAliasTexParameters();
        Vector<SpriteFrame*> frames;
        for (AnimationFrame* frame : stand->getFrames()) {
            // Each frame is cloned before its texture is changed: setting it on the original would
            // also change the outfit wherever else that frame is used. The rectangles are kept, so
            // the outfit pictures must share one layout.
            SpriteFrame* copy = frame->getSpriteFrame()->clone();
            copy->setTexture(outfit);
            frames.pushBack(copy);
        }
        portrait->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.05f))));
    }
    put(portrait, Vec2(-164, 8), 6);

    const float eggX[] = {70, 26, 48, 92};
    const char* const eggs[] = {"egg_blue", "egg_green", "egg_yellow", "egg_red"};
    for (int i = 0; i < 4; ++i) {
        Sprite* egg = createItemUiSprite(ItemEgg, i);
        // An egg that is not held is still added, but hidden.
        if (egg) egg->setVisible(intAt(source, eggs[i]) > 0);
        put(egg, Vec2(eggX[i], 1), 6);
    }

    // Each count is read by the picture of what it counts: the purse left of the marbles, a firefly
    // left of the fireflies.
    for (const auto& picture : {std::make_pair(ItemPurse, Vec2(-136, 12)), std::make_pair(ItemFirefly, Vec2(146, 2))}) {
        Sprite* icon = createItemUiSprite(picture.first, 0);
        if (icon) icon->setScale(kCountPictureScale);
        put(icon, picture.second, 6);
    }

    const int fireflies = intAt(source, kFireflies);
    // A Max entry of 50 counts as complete too: 12 fireflies with a maximum of 50 are shown as a
    // yellow 50.
    const bool allFireflies = fireflies == kFirefliesFull || intAt(source, std::string("Max") + kFireflies) == kFirefliesFull;
    put(numberLabel(allFireflies ? kFirefliesFull : fireflies, allFireflies), Vec2(165, 1.5f), 6);

    const int marbles = intAt(source, kPurse);
    // The number moves 4 to the right for each further digit, away from the purse picture at -136:
    // 7 stands at -122, 42 at -118, 350 at -114 and 1200 at -110.
    const float marblesX = marbles < 10 ? -122 : marbles < 100 ? -118 : marbles < 1000 ? -114 : -110;
    put(numberLabel(marbles, marbles == Inventory::kPurseCap), Vec2(marblesX, 12), 6);

    // Read as the game reads them when it loads the slot, so the card shows what she will have.
    const SavedHearts hearts = savedHearts(source, file);
    const int life = hearts.life;
    const int maxLife = hearts.containers;
    for (int k = 0; k < kHearts; ++k) {
        // With 7 life and 5 containers, hearts 0 to 2 have 7, 5 and 3 points left and are full,
        // heart 3 has 1 and is half, heart 4 has -1 and is empty.
        const int left = life - 2 * k;
        Sprite* heart = Sprite::createWithSpriteFrameName(left >= 2 ? "ui_life2.png" : left == 1 ? "ui_life1.png" : "ui_life0.png");
        if (!heart) heart = Sprite::create();
        heart->setVisible(k < maxLife);
        // Ten hearts to a row, 12 apart: heart 13 is the fourth of the second row, at x -98 and y
        // -16.
        put(heart, Vec2(-134 + 12 * (k % 10), -4 - 12 * (k / 10)), 6);
    }
}

void SlotSelection::chooseSlot() {
    // Browsing stops first, so that the keys pressed for a box, or during the launch, do not also
    // move the cursor.
    unscheduleUpdate();
    ValueMap state = loadSaveSlot(selectedSlot);
    const bool preview = ngpPreview[size_t(selectedSlot)];
    if (has(state, "Player") && has(state, "EndGame") && endedGame(state)) {
        ValueMap endGame = valueMapAt(state, "EndGame");
        // The question is put only while ngpAsked is unset, and the mark is stored before the box
        // opens. Later an Ok on the same finished game continues it directly, unless the NewGame+
        // preview is showing. If the write fails, the question is still shown.
        if (!boolAt(endGame, "ngpAsked") && !preview) {
            endGame["ngpAsked"] = Value(true);
            state["EndGame"] = Value(endGame);
            if (!writeSaveSlot(selectedSlot, state, false))
                CCLOG("slot %d: the question's mark could not be written", selectedSlot);
            MenuInput::play(MenuInput::kEffectValidate);
            DialBox* box = DialBox::createQuestion(kCongratulations, "Continue", [this] { onKeepPlaying(); },
                                                   "NewGame+", [this] { confirmNewGamePlus(); });
            if (Node* background = box->getChildByTag(DialBox::kBackgroundTag)) background->setScale(1.5f);
            box->setTag(kBoxTag);
            addChild(box, kBoxZ);
            lendControllerSoon(box, nullptr);
            return;
        }
        if (preview) {
            confirmNewGamePlus();
            return;
        }
    }
    launchSlot();
}

// Reached from the congratulations box or straight from a previewed card. Nothing in the slot is
// replaced until startNewGamePlus.
void SlotSelection::confirmNewGamePlus() {
    // The finished game is replaced for good: asked once more, with Back leading back to the cards.
    removeChildByTag(kBoxTag);
    DialBox* box = DialBox::createQuestion("Start a NewGame+ ? The finished game in this slot will be replaced.",
                                           "NewGame+", [this] { startNewGamePlus(); }, "Cancel",
                                           [this] { cancelErase(); });
    if (Node* background = box->getChildByTag(DialBox::kBackgroundTag)) background->setScaleX(1.2f);
    box->setTag(kBoxTag);
    addChild(box, kBoxZ);
    lendControllerSoon(box, nullptr);
}

// The delay runs on the box itself, so removing the box within 0.2 s also drops the callback that
// holds its pointer. A slider passed here must become a child of that box, so that it lives as
// long; boxes without one pass null.
void SlotSelection::lendControllerSoon(DialBox* box, SliderValue* slider) {
    // The press that opened the box must not also answer it.
    box->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this, box, slider] {
                                        box->setController(controller);
                                        if (slider) slider->setController(controller);
                                    }),
                                    nullptr));
}

void SlotSelection::onKeepPlaying() {
    removeChildByTag(kBoxTag);
    // The hint gets no controller: it runs its 4 seconds and then launches. Browsing is still
    // stopped from chooseSlot.
    DialBox* box = DialBox::createTimed(4.0f, kKeepPlayingHint, [this] { launchSlot(); });
    if (Node* background = box->getChildByTag(DialBox::kBackgroundTag)) background->setScaleX(1.2f);
    box->setTag(kBoxTag);
    addChild(box, kBoxZ);
}

// Replaces the finished game with a map that holds only EndGame. The missing Player is what makes
// startSlot begin a new game, so the marbles are copied out of it before it is dropped.
void SlotSelection::startNewGamePlus() {
    ValueMap state = loadSaveSlot(selectedSlot);
    ValueMap endGame = valueMapAt(state, "EndGame");
    endGame["NGP"] = Value(true);
    endGame["EndedGame"] = Value(false);
    endGame["EndSave"] = Value(false);
    endGame["Marbles"] = Value(intAt(valueMapAt(state, "Player"), kPurse));
    ValueMap fresh;
    fresh["EndGame"] = Value(endGame);
    // Once this succeeds the finished game is gone, even if the difficulty is never confirmed;
    // that choice is added to the same EndGame map afterwards.
    if (!writeSaveSlot(selectedSlot, fresh, false)) {
        // The finished game stays; the player is told and goes on browsing.
        removeChildByTag(kBoxTag);
        showOutcome("Slot could not be written", MenuInput::kEffectCancel);
        return;
    }
    refreshCard(selectedSlot);
    showDifficultyChoice();
}

void SlotSelection::showDifficultyChoice() {
    removeChildByTag(kBoxTag);
    DialBox* box = DialBox::createMessage("Choose a difficulty", "Ok", [this] { onDifficultyChosen(); });
    if (Node* background = box->getChildByTag(DialBox::kBackgroundTag)) background->setScaleY(1.2f);
    // The text is raised to make room for the slider, which sits 9 above the box's centre.
    if (Node* text = box->getChildByTag(DialBox::kTextTag)) text->setPositionY(text->getPositionY() + 14);
    box->setTag(kBoxTag);
    addChild(box, kBoxZ);
    SliderValue* slider = SliderValue::create(kMinDifficulty, kMaxDifficulty, 1, kMinDifficulty);
    lendControllerSoon(box, slider);
    slider->setPosition(Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2) + Vec2(0, 9));
    // The slider does not schedule itself: without this call it would ignore Left and Right even
    // after receiving the controller.
    slider->scheduleUpdate();
    slider->setTag(kSliderTag);
    box->addChild(slider, kBoxZ);
}

void SlotSelection::onDifficultyChosen() {
    Node* box = getChildByTag(kBoxTag);
    // The slider is found through the tags of the box and of itself, and must be read before
    // launchSlot removes the box. If it is not found, the difficulty is 1.
    auto* slider = box ? dynamic_cast<SliderValue*>(box->getChildByTag(kSliderTag)) : nullptr;
    const int difficulty = slider ? slider->getValue() : 1;
    ValueMap state = loadSaveSlot(selectedSlot);
    ValueMap endGame = valueMapAt(state, "EndGame");
    endGame["Difficulty"] = Value(difficulty);
    state["EndGame"] = Value(endGame);
    // A failed write is only logged, and the game starts all the same.
    if (!writeSaveSlot(selectedSlot, state, false))
        CCLOG("slot %d: the difficulty could not be written", selectedSlot);
    launchSlot();
}

// Input is given up first. The music fade and the cover each take one second, so both are over
// when the old screen is torn down at 1.5 s.
void SlotSelection::launchSlot() {
    removeChildByTag(kBoxTag);
    MenuInput::releaseAllControllers(controller);
    MenuInput::play(kEffectNewGame);
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeOutMusic(1.0f, 0.0f);
    // The layer is retained while the callback runs, because startSlot still needs selectedSlot
    // after the tree is emptied. autorelease balances that retain later, not in the middle of the
    // callback.
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
                                   // Everything of the title goes before the run loads its own.
                                   retain();
                                   if (Node* parent = getParent())
                                       for (Node* child : parent->getChildren())
                                           child->removeAllChildrenWithCleanup(true);
                                   // The cached pictures are purged after the nodes are removed,
                                   // since a texture still in use by a sprite would stay in
                                   // memory.
                                   Director::getInstance()->purgeCachedData();
                                   if (SoundEngine* sound = SoundEngine::getInstance()) {
                                       sound->clearEffects();
                                       sound->clearMusics();
                                   }
                                   startSlot();
                                   autorelease();
                               }),
                               nullptr));
    Sprite* cover = createSpriteFromArchive("divers.dat", "BlackSquareSword.png");
    if (!cover) cover = Sprite::create();
    cover->setScale(100);
    cover->setOpacity(0);
    addChild(cover, 99);
    cover->runAction(SmoothFadeIn::create(1.0f, 0, 255));
}

void SlotSelection::startSlot() {
    const ValueMap state = loadSaveSlot(selectedSlot);
    // The slot is read again here, so a NewGame+ just written counts as new: slot 1 gives
    // "continue1" with a Player and "new1" without one.
    const std::string entry = (has(state, "Player") ? "continue" : "new") + std::to_string(selectedSlot);
    if (!gameSceneMaker) {
        CCLOG("slot %d: no game scene to start \"%s\" in", selectedSlot, entry.c_str());
        return;
    }
    if (Scene* scene = gameSceneMaker(entry)) Director::getInstance()->replaceScene(scene);
}

void SlotSelection::resumeBrowsing() {
    removeChildByTag(kBoxTag);
    scheduleUpdate();
}

// Callers have already stopped browsing and removed their own box. The sequence lasts 0.5 + 1.5 =
// 2 seconds and then closes the box, ahead of the 2.5 given to the box itself. Should both
// callbacks run, scheduling the update twice has no further effect in cocos2d-x.
void SlotSelection::showOutcome(const std::string& textKey, int effect) {
    DialBox* box = DialBox::createTimed(2.5f, textKey, [this] { scheduleUpdate(); });
    box->setTag(kBoxTag);
    addChild(box, kBoxZ);
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([effect] { MenuInput::play(effect); }),
                               DelayTime::create(1.5f), CallFunc::create([this] { resumeBrowsing(); }), nullptr));
}

void SlotSelection::copySlot() {
    unscheduleUpdate();
    const ValueMap state = loadSaveSlot(selectedSlot);
    if (isEmptySlot(state)) {
        scheduleUpdate();
        return;
    }
    int target = -1;
    // The loop stops at the first free slot: with slot 1 selected, slot 0 taken and slot 2 empty,
    // the target is 2. The whole state is copied, EndGame included.
    for (int slot = 0; slot < kSaveSlotCount && target < 0; ++slot)
        if (slot != selectedSlot && isEmptySlot(loadSaveSlot(slot))) target = slot;
    if (target < 0) {
        showOutcome("No empty slot. Free a slot before making a copy.", MenuInput::kEffectCancel);
        return;
    }
    if (!writeSaveSlot(target, state, false)) {
        showOutcome("Slot could not be written", MenuInput::kEffectCancel);
        return;
    }
    refreshCard(target);
    showOutcome("Slot successfuly copied", MenuInput::kEffectSave);
}

void SlotSelection::askErase() {
    // An empty slot is left before browsing is stopped, so nothing has to be resumed.
    if (isEmptySlot(loadSaveSlot(selectedSlot))) return;
    unscheduleUpdate();
    DialBox* box = DialBox::createQuestion("Erase this slot ?", "Ok", [this] { eraseSlot(); }, "Cancel",
                                           [this] { cancelErase(); });
    box->setController(controller);
    box->setTag(kBoxTag);
    addChild(box, kBoxZ);
}

void SlotSelection::eraseSlot() {
    removeChildByTag(kBoxTag);
    // Erasing stores an empty map, which isEmptySlot recognises by its two missing keys. On
    // failure the card and its preview flag stay as they were.
    if (!writeSaveSlot(selectedSlot, ValueMap(), false)) {
        showOutcome("Slot could not be written", MenuInput::kEffectCancel);
        return;
    }
    // The flag must be cleared before the redraw, or refreshCard would give the empty slot the
    // NewGame+ look.
    ngpPreview[size_t(selectedSlot)] = false;
    refreshCard(selectedSlot);
    showOutcome("Slot successfuly erased", MenuInput::kEffectSave);
}

// Also the Cancel answer of the NewGame+ confirmation. Browsing resumes half a second later, so
// that the press that closed the box is not taken as a command for the cards.
void SlotSelection::cancelErase() {
    removeChildByTag(kBoxTag);
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { scheduleUpdate(); }), nullptr));
}

void SlotSelection::goBack() {
    MenuInput::leaveSubScreen(this, controller, onClose);
}
