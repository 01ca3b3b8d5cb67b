// Menu input and menu sounds shared by the message box, the slider and the menus.
#include "ui/MenuInput.h"

#include "JoystickSlots.h"
#include "audio/SoundEngine.h"
#include "core/GameRun.h"
#include "core/ResourceArchives.h"
#include "effects/ActionPrompts.h"
#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "input/GameController.h"
#include "input/InputBinding.h"

#include "cocos2d.h"

#include <algorithm>

namespace MenuInput {

// An empty result from localizedText counts as a missing translation, so the English key doubles
// as the fallback wording and a caller needs no check of its own.
std::string text(const std::string& key) {
    std::string value = localizedText("Menus", key);
    return value.empty() ? key : value;
}

CustomLabel* label(const std::string& key, int hAlign) {
    return CustomLabel::create(text(key), hAlign);
}

// heldFrames maps an action to the number of frames it has been held. A count of 1 is true and a
// count of 2 or more is false, so a held key answers once. find is used rather than operator[] so
// that asking about an action never adds an entry to the map.
bool pressed(GameController* controller, int action) {
    if (!controller) return false;
    auto found = controller->heldFrames.find(action);
    return found != controller->heldFrames.end() && found->second == 1;
}

// Each action has its own count: with Ok held for 30 frames and Enter at 1, this is still true. A
// null controller gives false through pressed().
bool confirmPressed(GameController* controller) {
    return pressed(controller, InputAction::Ok) || pressed(controller, InputAction::Enter);
}

bool backPressed(GameController* controller) {
    return pressed(controller, InputAction::Back) || pressed(controller, InputAction::Cancel);
}

void refreshPadsEvery60Frames() {
    // Frames 120 and 180 pass, 121 to 179 return here. The test keeps no state, so it must be
    // called on every frame or the matching one can be missed.
    if (cocos2d::Director::getInstance()->getTotalFrames() % 60 != 0) return;
    platform::JoystickSlots::scanAndUpdate();
    platform::JoystickSlots::update();
}

void releaseController(GameController*& controller) {
    if (!controller) return;
    // The pointer is passed by reference, so the caller's own field is nulled before any release,
    // and a second call returns at once.
    GameController* own = controller;
    controller = nullptr;
    auto& listed = GameController::controllers;
    auto found = std::find(listed.begin(), listed.end(), own);
    // A listed controller carries two references, the list's and the screen's. The entry is erased
    // before its reference is dropped, so the list never keeps a pointer to a freed controller.
    // One that is not listed gets only the release below.
    if (found != listed.end()) {
        listed.erase(found);
        own->release();
    }
    own->release();
}

void releaseAllControllers(GameController*& controller) {
    releaseController(controller);
    GameController::purgeAll();
}

void playUnfaded(int effect) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffectUnfaded(effect);
}

void play(int effect) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(effect);
}

cocos2d::Sprite* archivePicture(const std::string& archive, const std::string& file) {
    cocos2d::Sprite* sprite = createSpriteFromArchive(archive, file);
    // Callers use the result without a null check, so a missing picture becomes an empty sprite.
    if (!sprite) sprite = cocos2d::Sprite::create();
    if (sprite->getTexture()) sprite->getTexture()->setAliasTexParameters();
    return sprite;
}

namespace {
cocos2d::Sprite* panelFrame() {
    cocos2d::Sprite* panel = archivePicture("divers_menus.dat", "boite_dial.png");
    // Lets a fade run on the panel alone carry its text and prompts along.
    panel->setCascadeOpacityEnabled(true);
    return panel;
}

void addPanelText(cocos2d::Sprite* panel, const std::string& key, int hAlign, const cocos2d::Vec2& at,
                  float widthMargin) {
    CustomLabel* text = label(key, hAlign);
    if (!text) return;
    text->setTag(kPanelTextTag);
    // Caps the text's box: a frame 200 wide with a margin of 14 leaves 186 by 36.
    text->setMaxSize(cocos2d::Size(panel->getContentSize().width - widthMargin, 36));
    text->setPosition(at);
    panel->addChild(text);
}
} // namespace

cocos2d::Sprite* createConfirmPanel(const std::string& textKey, int hAlign, const cocos2d::Vec2& textOffset,
                                    float promptDx, float promptDy, float widthMargin) {
    cocos2d::Sprite* panel = panelFrame();
    const cocos2d::Size size = panel->getContentSize();
    const cocos2d::Vec2 centre(size.width / 2, size.height / 2);
    addPanelText(panel, textKey, hAlign, centre + textOffset, widthMargin);
    cocos2d::Sprite* ok = createActionPrompt(InputAction::Ok, "Ok");
    // y grows upwards: with promptDx 60 and promptDy -14, Ok sits 60 left of the centre and 14
    // below it, and Back mirrors it on the right.
    ok->setPosition(centre + cocos2d::Vec2(-promptDx, promptDy));
    panel->addChild(ok);
    cocos2d::Sprite* back = createActionPrompt(InputAction::Back, "Back");
    back->setPosition(centre + cocos2d::Vec2(promptDx, promptDy));
    panel->addChild(back);
    return panel;
}

cocos2d::Sprite* createNoticePanel(const std::string& textKey, float widthMargin) {
    cocos2d::Sprite* panel = panelFrame();
    const cocos2d::Size size = panel->getContentSize();
    addPanelText(panel, textKey, 0, cocos2d::Vec2(size.width / 2, size.height / 2), widthMargin);
    // Starts hidden, because runSaveNotice fades it in once the outcome is known.
    panel->setOpacity(0);
    return panel;
}

void runSaveNotice(cocos2d::Sprite* notice, bool unfadedSound, std::function<void()> done) {
    using namespace cocos2d;
    // The steps add up to 2.5 s before done is called (0.6 + 0.4 + 1.0 + 0.4 + 0.1). They run on
    // the notice itself, so removing it earlier with cleanup stops them and done is never called.
    notice->runAction(Sequence::create(
        DelayTime::create(0.6f), CallFunc::create([notice] {
            GameRun* run = GameRun::running();
            // Progress goes into the run before the slot is written, otherwise the save would miss
            // it. With no run, the notice reports a failure too.
            if (run) run->storeProgress();
            // The notice tells what happened: a write that failed leaves the old slot and says so.
            if (!run || !run->saveGame()) {
                // The wording changes while the notice is still transparent, so the player sees
                // only the final text. The cast covers a panel that was built without its label.
                if (auto* words = dynamic_cast<CustomLabel*>(notice->getChildByTag(kPanelTextTag)))
                    words->setString(text("Save failed !"));
            }
        }),
        SmoothFadeIn::create(0.4f, 0, 255), CallFunc::create([unfadedSound] {
            if (unfadedSound)
                playUnfaded(kEffectSave);
            else
                play(kEffectSave);
        }),
        DelayTime::create(1.0f), SmoothFadeOut::create(0.4f, 255, 0), DelayTime::create(0.1f),
        CallFunc::create(std::move(done)), nullptr));
}

void leaveSubScreen(cocos2d::Node* screen, GameController*& controller, std::function<void()> onClose) {
    constexpr int kMenuMusicMorning = 0;
    play(kEffectCancel);
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeOutMusic(1.0f, 0.0f);
    releaseAllControllers(controller);
    // Stops only the screen's update, so no more input is read during the fade; the actions
    // started below still run.
    screen->unscheduleUpdate();
    screen->runAction(cocos2d::Sequence::create(SmoothFadeOut::create(1.2f, 255, 0), cocos2d::CallFunc::create([screen, onClose] {
                                           if (SoundEngine* sound = SoundEngine::getInstance()) {
                                               sound->fadeInMusic(1.0f, 1.0f);
                                               sound->playMusic(kMenuMusicMorning);
                                           }
                                           // This callback belongs to an action running on the
                                           // screen itself. The extra reference keeps the screen
                                           // alive through onClose and its removal from the
                                           // parent, and autorelease gives it back later, once the
                                           // callback has returned.
                                           screen->retain();
                                           if (onClose) onClose();
                                           screen->removeFromParent();
                                           screen->autorelease();
                                       }),
                                       nullptr));
}

} // namespace MenuInput
