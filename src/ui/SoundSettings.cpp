// The sound settings screen: rows, browsing, validation and the way back.
#include "ui/SoundSettings.h"

#include "audio/SoundEngine.h"
#include "core/ResourceArchives.h"
#include "core/Settings.h"
#include "effects/ActionPrompts.h"
#include "effects/CustomLabel.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "input/InputBinding.h"
#include "ui/DialBox.h"
#include "ui/MenuInput.h"
#include "ui/SliderValue.h"

#include <algorithm>

// Shows four volume rows and lets the player adjust one at a time, working on copies of the
// settings held by the sliders. Values come from the settings map when the screen is built and go
// back to it, and on to the sound engine, only on validation; going back drops the changes. Input
// is read by the per-frame update, which is switched off during fades and while the save box is
// up. The opener has to lend a controller through setController, or update does nothing.
USING_NS_CC;

// Shares its order with kRowLabels and with the engine calls in validate, which pick keys by
// index, so a reordering has to touch all three.
const char* const SoundSettings::rowKeys[kRowCount] = {"VolumeGlobal", "VolumeMusic", "VolumeSFX",
                                                       "VolumeMusicom"};

namespace {
constexpr int kSoundZ = 6;
const char* const kRowLabels[SoundSettings::kRowCount] = {"Global Volume", "Music Volume", "SFXs Volume",
                                                          "Musicom Volume"};
const Color3B kSoundSelected(255, 0, 0);
const Color3B kSoundNormal(255, 255, 255);

} // namespace

SoundSettings* SoundSettings::create(std::function<void()> close) {
    auto* screen = new SoundSettings();
    if (!screen->init(std::move(close))) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool SoundSettings::init(std::function<void()> close) {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    // The layer's origin moves to the middle of the screen, so child positions are offsets from
    // the centre.
    setPosition(visible.width / 2, visible.height / 2);
    setCascadeOpacityEnabled(true);
    onClose = std::move(close);

    addChild(MenuInput::archivePicture("divers_menus.dat", "select_bg.png"));
    Sprite* titleFrame = Sprite::createWithSpriteFrameName("fond_soustitres.png");
    if (!titleFrame) titleFrame = Sprite::create();
    titleFrame->setPosition(0, 120);
    addChild(titleFrame, kSoundZ);
    if (CustomLabel* title = MenuInput::label("Sounds Settings", 1)) {
        title->setPosition(0, 120);
        addChild(title, kSoundZ);
    }
    Sprite* validatePrompt = createActionPrompt(InputAction::PauseSave, "Validate");
    validatePrompt->setPosition(-80, -120);
    addChild(validatePrompt, kSoundZ);
    Sprite* backPrompt = createActionPrompt(InputAction::Back, "Back");
    backPrompt->setPosition(80, -120);
    addChild(backPrompt, kSoundZ);

    for (int row = 0; row < kRowCount; ++row) {
        Sprite* node = Sprite::create();
        node->setPosition(0, 60 - 30 * row);
        // Without the colour cascade the red or white set on the row node would not reach its
        // label.
        node->setCascadeColorEnabled(true);
        node->setCascadeOpacityEnabled(true);
        addChild(node, kSoundZ);
        if (CustomLabel* text = CustomLabel::create(kRowLabels[row], 0)) {
            // Half the text's width is added so that labels centred on their position share a left
            // edge at -110: a 60 wide text sits at -80.
            text->setPosition(text->getContentSize().width * 0.5f - 110, 0);
            node->addChild(text, kSoundZ);
        }
        SliderValue* slider = SliderValue::create(0, 100, 5, 50);
        slider->setPosition(85, 0);
        node->addChild(slider);
        node->setColor(row == 0 ? kSoundSelected : kSoundNormal);
        rows[row] = node;
        sliders[row] = slider;
    }
    // Just the selected row's slider is updated, so one slider at a time answers the controller;
    // selectRow hands this on.
    sliders[0]->scheduleUpdate();
    selectedRow = 0;
    controller = nullptr;
    loadValues();
    return true;
}

void SoundSettings::setController(GameController* c) {
    controller = c;
    for (SliderValue* slider : sliders)
        slider->setController(c);
}

// A key absent from the settings shows as 0, and validating then stores that 0.
void SoundSettings::loadValues() {
    for (int row = 0; row < kRowCount; ++row) {
        auto found = gameSettings.find(rowKeys[row]);
        sliders[row]->setValue(found != gameSettings.end() ? found->second.asInt() : 0);
    }
}

// Starts transparent and schedules update only when the one-second fade has ended, so earlier
// presses are not read.
void SoundSettings::onEnter() {
    Layer::onEnter();
    setOpacity(0);
    runAction(Sequence::create(SmoothFadeIn::create(1.0f, 0, 255),
                               CallFunc::create([this] { scheduleUpdate(); }), nullptr));
}

// The old row is switched off before the new one is switched on. At either end of the list update
// passes the row already selected, and the reverse order would leave it white with its slider
// stopped.
void SoundSettings::selectRow(int row) {
    rows[selectedRow]->setColor(kSoundNormal);
    sliders[selectedRow]->unscheduleUpdate();
    selectedRow = row;
    MenuInput::play(MenuInput::kEffectCursor);
    rows[selectedRow]->setColor(kSoundSelected);
    sliders[selectedRow]->scheduleUpdate();
}

void SoundSettings::update(float) {
    if (!controller) return;
    MenuInput::refreshPadsEvery60Frames();
    if (MenuInput::pressed(controller, InputAction::Up)) {
        selectRow(std::max(selectedRow - 1, 0));
    } else if (MenuInput::pressed(controller, InputAction::Down)) {
        selectRow(std::min(selectedRow + 1, kRowCount - 1));
    } else if (MenuInput::backPressed(controller)) {
        goBack();
    } else if (MenuInput::pressed(controller, InputAction::PauseSave) ||
               MenuInput::pressed(controller, InputAction::Enter)) {
        // Enter validates here as on the settings screen that opens this one.
        validate();
    }
}

// Writes the sliders into the settings map before saving. If the save fails the map still keeps
// the new values, and just the box's text differs.
void SoundSettings::validate() {
    unscheduleUpdate();
    MenuInput::play(MenuInput::kEffectValidate);
    for (int row = 0; row < kRowCount; ++row)
        gameSettings[rowKeys[row]] = Value(sliders[row]->getValue());
    const bool saved = saveConfigs();
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        // The rows run from 0 to 100 while the engine is given a fraction: 50 becomes 0.5.
        sound->setGlobalVolume(gameSettings[rowKeys[0]].asFloat() / 100.0f);
        sound->setMusicVolume(gameSettings[rowKeys[1]].asFloat() / 100.0f);
        sound->setEffectsVolume(gameSettings[rowKeys[2]].asFloat() / 100.0f);
        sound->setMusicomVolume(gameSettings[rowKeys[3]].asFloat() / 100.0f);
        sound->applyMusicVolume();
    }
    // Only a written file is announced as saved (the volumes apply either way).
    DialBox* box = DialBox::createTimed(2.5f, saved ? "Settings saved" : "Settings could not be saved",
                                        [this] { scheduleUpdate(); });
    box->setTag(kSavedBoxTag);
    addChild(box, 10);
    // The sound comes after 0.5 s, and at 0.5 + 1.5 = 2 s the box is removed by its tag and
    // browsing resumes.
    runAction(Sequence::create(DelayTime::create(0.5f),
                               CallFunc::create([] { MenuInput::play(MenuInput::kEffectSave); }),
                               DelayTime::create(1.5f), CallFunc::create([this] {
                                   removeChildByTag(kSavedBoxTag);
                                   scheduleUpdate();
                               }),
                               nullptr));
}

// Update stops before the 1.2 s fade, so a second press cannot start another close. Neither the
// settings map nor the engine is touched here.
void SoundSettings::goBack() {
    MenuInput::play(MenuInput::kEffectCancel);
    unscheduleUpdate();
    runAction(Sequence::create(SmoothFadeOut::create(1.2f, 255, 0), CallFunc::create([this] {
                                   // The opener may drop its last hold on the screen in the callback.
                                   retain();
                                   if (onClose) onClose();
                                   removeFromParent();
                                   // Balances the retain above. The release waits for the
                                   // autorelease pool, after this callback has returned, because
                                   // the action running it belongs to the screen.
                                   autorelease();
                               }),
                               nullptr));
}
