// The settings screen.
#include "ui/Options.h"

#include "audio/SoundEngine.h"
#include "core/GameGlobals.h"
#include "core/LanguageCodes.h"
#include "core/ResourceArchives.h"
#include "core/Settings.h"
#include "effects/ActionPrompts.h"
#include "effects/CustomLabel.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "input/InputNames.h"
#include "ui/DialBox.h"
#include "ui/MenuInput.h"
#include "ui/SoundSettings.h"

#include <algorithm>

// Lets the player edit four rows of settings and stores them on request. refreshValues() copies
// gameSettings into the choice fields and value labels, update() changes those copies from the
// controller's input, and validate() writes them back, so leaving earlier drops the edits. Input
// is read only while update() is scheduled: message boxes and the sound settings unschedule it,
// and whatever ends them must schedule it again or the screen stays deaf.
USING_NS_CC;

namespace {
constexpr int kOptionsZ = 6;
constexpr int kBoxZ = 10;
// Bounds the index into controllerLayoutNames, so that table needs at least this many names.
constexpr int kPadLayoutCount = 3;
constexpr int kOptionsMusic = 1;
constexpr float kNameX = -120;
constexpr float kValueX = 60;
const char* const kVersion = "1.1.4";
// These two texts are also state: isFullScreenOn() compares the label with kOn, so a label showing
// other words would read as off.
const char* const kOn = "ON";
const char* const kOff = "OFF";
// In the order of Options::Row, because init() and validate() pair key and row by index. MenuInput
// turns the keys into the names shown.
const char* const kRowKeys[Options::kRowCount] = {"Full Screen", "Sounds Settings", "GamePad", "Langage"};
const Color3B kOptionsSelected(255, 0, 0);
const Color3B kOptionsNormal(255, 255, 255);

void loadSheet(const char* archive, const char* picture, const char* sheet) {
    Texture2D* texture = getTextureFromArchive(archive, picture);
    if (!texture) return;
    texture->setAliasTexParameters();
    addSpriteFramesWithTexture(sheet, texture);
}

// Adding half the width keeps the left edge at -120 whatever the length: a name 80 wide is placed
// at x -80. It has to run again after each change of text.
void placeName(CustomLabel* label) {
    if (label) label->setPositionX(label->getContentSize().width * 0.5f + kNameX);
}
} // namespace

Options* Options::create(std::function<void()> close) {
    auto* screen = new Options();
    if (!screen->init(std::move(close))) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

Options::~Options() {
    MenuInput::releaseController(controller);
}

bool Options::init(std::function<void()> close) {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    // The layer's origin sits in the middle of the visible area, so the children's coordinates
    // count from there: the title is at y 120 and the prompts at -120.
    setPosition(visible.width / 2, visible.height / 2);
    setCascadeOpacityEnabled(true);
    selectedRow = 0;
    languageChoice = padLayoutChoice = keyboardLayoutChoice = 0;
    onClose = std::move(close);
    controller = GameController::create();

    // Loaded before the sprites below are made, since those are looked up by frame name.
    loadSheet("interface.dat", "uiSpriteSheet.png", "uiSpriteSheet");
    loadSheet("player.dat", "playerSpriteSheet_armor0_sword0.png", "playerSpriteSheet");
    loadSheet("musicom.dat", "ui_musicom.png", "ui_musicom");

    addChild(MenuInput::archivePicture("divers_menus.dat", "select_bg.png"));
    if (CustomLabel* version = CustomLabel::createBitmapOnly(kVersion, 0)) {
        version->setPosition(224, -128);
        version->setScale(0.4f);
        addChild(version, 1000);
    }
    Sprite* titleFrame = Sprite::createWithSpriteFrameName("fond_soustitres.png");
    if (!titleFrame) titleFrame = Sprite::create();
    titleFrame->setPosition(0, 120);
    addChild(titleFrame, kOptionsZ);
    if (CustomLabel* title = MenuInput::label("Settings", 0)) {
        // The tag lets validate() find the old title and replace it after a change of language.
        title->setTag(kTitleTag);
        title->setPosition(0, 120);
        addChild(title, kOptionsZ);
    }
    addPrompts(-110, 110);

    for (int row = 0; row < kRowCount; ++row) {
        Sprite* node = Sprite::create();
        node->setPosition(0, 60 - 30 * row);
        // With both cascades on, colouring or fading the row node reaches its name and value
        // labels; selectRow() relies on this and colours just the node.
        node->setCascadeColorEnabled(true);
        node->setCascadeOpacityEnabled(true);
        node->setColor(row == 0 ? kOptionsSelected : kOptionsNormal);
        addChild(node, kOptionsZ);
        rows[size_t(row)] = node;
        CustomLabel* name = MenuInput::label(kRowKeys[row], 0);
        if (name) {
            placeName(name);
            node->addChild(name);
        }
        // The sounds row opens another screen and has no value of its own, so its value stays
        // null.
        CustomLabel* value = row == SoundsRow ? nullptr : CustomLabel::create(row == FullScreenRow ? kOff : "", 0);
        if (value) node->addChild(value);
        switch (row) {
        case FullScreenRow: fullScreenName = name; fullScreenValue = value; break;
        case SoundsRow: soundsName = name; break;
        case PadRow: padName = name; padValue = value; break;
        case LanguageRow: languageName = name; languageValue = value; break;
        }
    }
    showValue(fullScreenValue, kOff);
    refreshValues();
    scheduleUpdate();
    return true;
}

// Can be called again at any time: the old prompts are removed by tag first, so none pile up.
// validate() does so once the language and the bindings have changed.
void Options::addPrompts(float validateX, float backX) {
    for (int tag : {kValidateTag, kEnterTag, kBackTag})
        removeChildByTag(tag);
    Sprite* validatePrompt = createActionPrompt(InputAction::PauseSave, "Validate");
    validatePrompt->setPosition(validateX, -120);
    validatePrompt->setTag(kValidateTag);
    addChild(validatePrompt, kOptionsZ);
    Sprite* enterPrompt = createActionPrompt(InputAction::Ok, "Enter");
    enterPrompt->setPosition(0, -120);
    enterPrompt->setTag(kEnterTag);
    enterPrompt->setVisible(selectedRow == SoundsRow);
    addChild(enterPrompt, kOptionsZ);
    Sprite* backPrompt = createActionPrompt(InputAction::Back, "Back");
    backPrompt->setPosition(backX, -120);
    backPrompt->setTag(kBackTag);
    addChild(backPrompt, kOptionsZ);
}

void Options::showValue(CustomLabel* label, const std::string& text) {
    if (!label) return;
    label->setString(text);
    label->setPositionX(label->getContentSize().width * 0.5f + kValueX);
}

// Reads the choice on screen, which may differ from gameSettings until validate() stores it.
bool Options::isFullScreenOn() const {
    return fullScreenValue && fullScreenValue->getString() == kOn;
}

// An index outside the named cases gives the language label, not null.
CustomLabel* Options::getRowName(int row) const {
    switch (row) {
    case FullScreenRow: return fullScreenName;
    case SoundsRow: return soundsName;
    case PadRow: return padName;
    default: return languageName;
    }
}

void Options::refreshValues() {
    // Indexes read from the file stay inside their tables, whatever the file holds.
    languageChoice = settingIndex("Langage", kLanguageCount);
    showValue(languageValue, languageCodes[languageChoice]);
    showValue(fullScreenValue, gameSettings["Fullscreen"].asBool() ? kOn : kOff);
    padLayoutChoice = settingIndex("GPControls", kPadLayoutCount);
    showValue(padValue, controllerLayoutNames[padLayoutChoice]);
    // No row edits the keyboard layout; it is kept so that validate() writes it back unchanged. It
    // indexes no table here, so it is taken as it is.
    keyboardLayoutChoice = gameSettings["KBControls"].asInt();
}

void Options::onEnter() {
    Layer::onEnter();
    // update() does nothing without a controller, so a missing one is made before input is needed.
    if (!controller) controller = GameController::create();
    setOpacity(0);
    runAction(SmoothFadeIn::create(1.0f, 0, 255));
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        sound->musicFade = 0.0f;
        sound->fadeInMusic(2.0f, 1.0f);
        sound->playMusic(kOptionsMusic);
    }
    // Each entry starts again at the first row. The colours are set directly because selectRow()
    // would play the cursor sound. refreshValues() below then discards choices that were not
    // validated.
    for (Node* row : rows)
        row->setColor(kOptionsNormal);
    selectedRow = 0;
    rows[0]->setColor(kOptionsSelected);
    if (Node* enter = getChildByTag(kEnterTag)) enter->setVisible(false);
    refreshValues();
}

// The row must lie from 0 to kRowCount - 1; update() clamps it. Painting the old row before the
// new one also keeps the colour right when both are the same, as when Up is pressed on the first
// row.
void Options::selectRow(int row) {
    rows[size_t(selectedRow)]->setColor(kOptionsNormal);
    selectedRow = row;
    rows[size_t(selectedRow)]->setColor(kOptionsSelected);
    MenuInput::play(MenuInput::kEffectCursor);
}

void Options::update(float) {
    if (!controller) return;
    if (Director::getInstance()->getTotalFrames() % 120 == 0) MenuInput::refreshPadsEvery60Frames();
    if (Node* enter = getChildByTag(kEnterTag)) enter->setVisible(selectedRow == SoundsRow);
    auto pressed = [this](int action) { return MenuInput::pressed(controller, action); };

    // At most one action is handled per frame, in this order: back, validate, move, then the row's
    // own keys. Enter is held back on the sounds row, where the switch below uses it to open the
    // sound settings.
    if (MenuInput::backPressed(controller)) return goBack();
    if (pressed(InputAction::PauseSave)) return validate();
    if (pressed(InputAction::Enter) && selectedRow != SoundsRow) return validate();
    if (pressed(InputAction::Up)) return selectRow(std::max(selectedRow - 1, 0));
    if (pressed(InputAction::Down)) return selectRow(std::min(selectedRow + 1, kRowCount - 1));

    const bool left = pressed(InputAction::Left);
    const bool right = pressed(InputAction::Right);
    switch (selectedRow) {
    case FullScreenRow:
        if (!left && !right) return;
        MenuInput::play(MenuInput::kEffectCursor);
        showValue(fullScreenValue, isFullScreenOn() ? kOff : kOn);
        return;
    case SoundsRow:
        if (pressed(InputAction::Ok) || pressed(InputAction::Enter)) openSoundSettings();
        return;
    case PadRow:
        if (!left && !right) return;
        // Values wrap round while rows stop at the ends. Going left adds count - 1 instead of
        // subtracting 1, which keeps the remainder from turning negative: from 0 it gives (0 + 2)
        // % 3 = 2. Left wins if both are pressed.
        padLayoutChoice = (padLayoutChoice + (left ? kPadLayoutCount - 1 : 1)) % kPadLayoutCount;
        MenuInput::play(MenuInput::kEffectCursor);
        showValue(padValue, controllerLayoutNames[padLayoutChoice]);
        return;
    default:
        if (!left && !right) return;
        languageChoice = (languageChoice + (left ? kLanguageCount - 1 : 1)) % kLanguageCount;
        MenuInput::play(MenuInput::kEffectCursor);
        showValue(languageValue, languageCodes[languageChoice]);
        return;
    }
}

// Applies the choices to the running game as well as to the file, so the language and gamepad
// layout change even when saving fails. The order matters: the title and names are rebuilt after
// languageIndex is set.
void Options::validate() {
    MenuInput::play(MenuInput::kEffectValidate);
    gameSettings["GPControls"] = Value(padLayoutChoice);
    gamepadLayout = padLayoutChoice;
    gameSettings["KBControls"] = Value(keyboardLayoutChoice);
    gameSettings["Langage"] = Value(languageChoice);
    // Read before the new value replaces it, or the comparison further down would find no change.
    const bool wasFullScreen = gameSettings["Fullscreen"].asBool();
    const bool fullScreen = isFullScreenOn();
    gameSettings["Fullscreen"] = Value(fullScreen);
    const bool saved = saveConfigs();
    languageIndex = languageChoice;
    if (controller) {
        // Reloaded once gamepadLayout and gameSettings already hold the new layout.
        controller->clearBindings();
        controller->loadBindings();
    }

    addPrompts(-80, 80);
    removeChildByTag(kTitleTag);
    if (CustomLabel* title = MenuInput::label("Settings", 0)) {
        title->setTag(kTitleTag);
        title->setPosition(0, 120);
        addChild(title, kOptionsZ);
    }
    for (int row = 0; row < kRowCount; ++row)
        if (CustomLabel* name = getRowName(row)) {
            name->setString(MenuInput::text(kRowKeys[row]));
            placeName(name);
        }

    // No input is taken while the box is up. The sequence below removes it after 0.5 + 1.5 = 2
    // seconds, then either relaunches or schedules update() again.
    unscheduleUpdate();
    // Only a written file is announced as saved; a full-screen change that was not stored would
    // start the new program in the old mode, so it waits for a save that works.
    DialBox* box = DialBox::createTimed(2.5f, saved ? "Settings saved" : "Settings could not be saved",
                                        [this] { scheduleUpdate(); });
    box->setTag(kBoxTag);
    addChild(box, kBoxZ);
    const bool relaunchNeeded = saved && fullScreen != wasFullScreen;
    runAction(Sequence::create(
        DelayTime::create(0.5f),
        CallFunc::create([saved] { MenuInput::play(saved ? MenuInput::kEffectSave : MenuInput::kEffectCancel); }),
        DelayTime::create(1.5f), CallFunc::create([this, relaunchNeeded] {
            removeChildByTag(kBoxTag);
            if (relaunchNeeded)
                relaunch();
            else
                scheduleUpdate();
        }),
        nullptr));
}

// Runs with update() still unscheduled. On success it stays so, as the new program takes over; on
// failure the box's callback gives the input back.
void Options::relaunch() {
    if (Director::getInstance()->relaunchFullscreen()) return;
    // The new program could not be started: this one goes on in its present mode and says so.
    DialBox* box = DialBox::createTimed(2.5f, "Full screen could not be changed", [this] {
        removeChildByTag(kBoxTag);
        scheduleUpdate();
    });
    box->setTag(kBoxTag);
    addChild(box, kBoxZ);
}

// Input pauses here so that one key press does not act on both screens. The close callback resumes
// it and holds a raw this, so this screen must outlive the other.
void Options::openSoundSettings() {
    unscheduleUpdate();
    SoundSettings* screen = SoundSettings::create([this] { scheduleUpdate(); });
    if (!screen) {
        scheduleUpdate();
        return;
    }
    screen->setController(controller);
    // Added beside this screen and one step higher, so it is drawn on top.
    if (Node* parent = getParent()) parent->addChild(screen, getLocalZOrder() + 1);
    MenuInput::play(MenuInput::kEffectValidate);
}

// Writes nothing to gameSettings, so choices that were not validated are lost.
void Options::goBack() {
    MenuInput::leaveSubScreen(this, controller, onClose);
}
