// The last scene's timeline, its key wait and the end save.
#include "events/RoomContinue.h"

#include "audio/SoundEngine.h"
#include "core/GameGlobals.h"
#include "core/ResourceArchives.h"
#include "core/SaveSlots.h"
#include "core/SteamManager.h"
#include "effects/CustomLabel.h"
#include "effects/LayersGesture.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "events/StoryRun.h"
#include "player/PlayerObject.h"
#include "ui/DialBox.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "ui/MenuInput.h"
#include "world/Camera2D.h"
#include "world/ObjectRegistry.h"

#include "InputDevice.h"
#include "JoystickSlots.h"
#include "world/GameRoom.h"

// Runs the final scene as a chain of delayed callbacks, then hands over to the save and quit hooks
// of StoryRun. update() drives only two waits: before start() it waits until the player is free to
// move, and after awaitKey() it polls pads and keyboard for a key. In between, actions on this
// object, on the player and on the scene's nodes carry the steps. The closing words and the
// dialogs sit on the running scene, where later steps find them by tag. armed and waitingForKey
// let each wait end once.
USING_NS_CC;

namespace {

constexpr float kAnimationFps = 1.0f / 0.06f;
constexpr int kTvOnSound = 87;
constexpr int kRetroTune = 20; // "x-RetroIntro"
constexpr int kFramesPerPadScan = 60;
const Vec2 kScreenCentre(240, 135);

Node* runningScene() { return Director::getInstance()->getRunningScene(); }

} // namespace

RoomContinue* RoomContinue::create(ValueMap& data) {
    auto* scene = new RoomContinue();
    if (!scene->initWithData(data)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool RoomContinue::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    return init();
}

bool RoomContinue::init() {
    waitingForKey = false;
    armed = true;
    GameObject* found = ObjectRegistry::findObjectByName("Player");
    player = found ? found->toPlayerObject() : nullptr;
    picture = createSpriteFromArchive("rooms.dat", "maison_room_0001.png");
    if (picture) {
        picture->getTexture()->setAliasTexParameters();
        if (LayersGesture::current) LayersGesture::current->addChild(picture, 2);
        placePicture();
    }
    setName("RoomContinue");
    addType("RoomContinue");
    return true;
}

// Called on each update before the key wait, so the picture follows the camera's bounds. It does
// nothing once turnOnScreen() has cleared the pointer.
void RoomContinue::placePicture() {
    if (!picture || !Camera2D::current) return;
    const Rect bounds = Camera2D::current->getBounds();
    picture->setPosition((bounds.origin + Vec2(bounds.size.width, bounds.size.height)) / 2);
}

void RoomContinue::update(float dt) {
    GameObject::update(dt);
    if (waitingForKey) {
        // One frame in 60 also scans for pads; the other 59 only update them.
        if (Director::getInstance()->getTotalFrames() % kFramesPerPadScan == 0)
            platform::JoystickSlots::scanAndUpdate();
        else
            platform::JoystickSlots::update();
        if (anyKeyDown()) onAnyKey();
        return;
    }
    if (!player) return;
    player->facing = 1;
    placePicture();
    if (player->controllable && !player->inCutscene) start();
}

bool RoomContinue::anyKeyDown() const {
    for (int pad = 0; pad < platform::JoystickSlots::kCount; ++pad) {
        if (!platform::JoystickSlots::isConnected(pad)) continue;
        for (int button = 0; button < platform::JoystickReading::kButtonCount; ++button)
            if (platform::JoystickSlots::isButtonPressed(pad, button)) return true;
    }
    platform::InputDevice* keys = platform::InputDevice::current();
    for (int key = 0; keys && key < platform::InputDevice::kKeyCount; ++key)
        if (keys->isKeyPressed(key)) return true;
    return false;
}

void RoomContinue::start() {
    if (waitingForKey || !armed || !player) return;
    armed = false;
    player->lockControls();
    player->facing = 1;
    player->playAnimationNamed("player_stand", kAnimationFps, true);
    PlayerObject* heroine = player;
    // Half a second of waiting and 3.3 s of walking (80 pixels at 24 a second) end at 3.8 s, so
    // she stands still for over 2 s before the screen comes on at 6 s.
    GameRoom::runOnVisitor(
        player, Sequence::create(DelayTime::create(0.5f), CallFunc::create([heroine] {
                                     heroine->playAnimationNamed("player_marche", kAnimationFps, true);
                                 }),
                                 MoveBy::create(10.0f / 3, Vec2(80, 0)), CallFunc::create([heroine] {
                                     heroine->playAnimationNamed("player_stand", kAnimationFps, true);
                                 }),
                                 nullptr));
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeOutMusic(2.0f, 0);
    runAction(
        Sequence::create(DelayTime::create(6.0f), CallFunc::create([this] { turnOnScreen(); }), nullptr));
}

void RoomContinue::turnOnScreen() {
    if (picture) picture->removeFromParent();
    // placePicture() still runs each frame and must not touch the removed sprite.
    picture = nullptr;
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        sound->playEffect(kTvOnSound);
        // Drops the music to 0 at once, so the new tune rises from silence over 3 s.
        sound->fadeOutMusic(0, 0);
        sound->fadeInMusic(3.0f, 1.0f);
        sound->playMusic(kRetroTune);
    }
    runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { showTheEnd(); }), nullptr));
}

void RoomContinue::showTheEnd() {
    if (player) {
        player->playAnimationNamed("player_marche", kAnimationFps, true);
        GameRoom::runOnVisitor(player, MoveBy::create(7.5f, Vec2(180, 0)));
    }
    Node* scene = runningScene();
    // Without a running scene the chain ends here: awaitKey() is reached only through the label's
    // action.
    if (!scene) return;
    if (Sprite* black = createSpriteFromArchive("divers.dat", "BlackSquareSword.png")) {
        black->setScale(200);
        black->setOpacity(0);
        scene->addChild(black, 1000);
        black->runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([] {
                                              if (SoundEngine* sound = SoundEngine::getInstance())
                                                  sound->fadeOutEffects(3.5f);
                                          }),
                                          FadeIn::create(3.5f), nullptr));
    }
    CustomLabel* theEnd = CustomLabel::create("The End", 0);
    theEnd->setPosition(kScreenCentre);
    theEnd->setOpacity(0);
    theEnd->setTag(kTheEndTag);
    scene->addChild(theEnd, 1001);
    // The words wait 6.5 s, the 3 s and 3.5 s the black needs to close, and the key wait opens at
    // 10.5 s. They sit at 1001, above the black at 1000.
    theEnd->runAction(Sequence::create(DelayTime::create(6.5f), FadeIn::create(3.0f), DelayTime::create(1.0f),
                                       CallFunc::create([this] { awaitKey(); }), nullptr));
}

// Chosen from the saved end state: no NGP, or a false one, gives ACH_ENDGAME. Otherwise the level
// is added, so a Difficulty of 2 inside the limits gives ACH_ENDNGP_2, and a missing one counts as
// kMinDifficulty.
std::string RoomContinue::endAchievement(const ValueMap& endGame) {
    auto ngp = endGame.find("NGP");
    if (ngp == endGame.end() || !ngp->second.asBool()) return "ACH_ENDGAME";
    auto difficulty = endGame.find("Difficulty");
    const int level = difficulty == endGame.end() ? kMinDifficulty
                                                  : clampedInt(difficulty->second, kMinDifficulty, kMaxDifficulty,
                                                               playedSlotFile(), "Difficulty");
    return "ACH_ENDNGP_" + std::to_string(level);
}

void RoomContinue::awaitKey() {
    waitingForKey = true;
    const ValueMap endGame = StoryRun::savedEndGame ? StoryRun::savedEndGame() : ValueMap();
    // Granted before the save question, so the answer does not matter. With no savedEndGame hook
    // the empty map gives ACH_ENDGAME.
    SteamManager::getInstance()->setAchievement(endAchievement(endGame).c_str());
}

void RoomContinue::onAnyKey() {
    // Stops the polling, so a key held for several frames is handled once. Actions run on without
    // it, so the sequence below still plays.
    unscheduleUpdate();
    waitingForKey = false;
    if (player) {
        player->stopAllActions();
        if (player->sprite) player->sprite->stopAllActions();
    }
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        // showTheEnd() faded the effects out; they are brought back at once for the save sound.
        sound->fadeInEffects(0);
        sound->fadeOutMusic(3.0f, 0);
    }
    if (GameHUD* hud = GameHUD::existing())
        if (Interface* panel = hud->getPanel()) panel->setVisible(true);
    if (Node* scene = runningScene())
        if (Node* theEnd = scene->getChildByTag(kTheEndTag)) theEnd->runAction(FadeOut::create(3.0f));
    // Half a second more than the 3 s fades of the music and the words.
    runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create([this] { askSave(); }), nullptr));
}

void RoomContinue::askSave() {
    Node* scene = runningScene();
    if (!scene) return;
    DialBox* question = DialBox::createQuestion(
        "Save the game ?", "Yes", [this] { onSaveYes(); }, "No", [this] { onSaveNo(); });
    if (!question) return;
    if (player) question->setController(player->getController());
    question->setPosition(kScreenCentre);
    question->setTag(kDialogTag);
    scene->addChild(question, 1002);
}

void RoomContinue::onSaveYes() {
    Node* scene = runningScene();
    if (!scene) return;
    // Looked up before the notice is added, because both carry the same tag.
    if (Node* question = scene->getChildByTag(kDialogTag))
        question->runAction(Sequence::create(DelayTime::create(0.1f), SmoothFadeOut::create(0.4f, 255, 0),
                                             RemoveSelf::create(), nullptr));
    Sprite* notice = MenuInput::createNoticePanel("Game saved !", 16);
    notice->setPosition(kScreenCentre);
    notice->setTag(kDialogTag);
    scene->addChild(notice, 1002);
    // The notice says "Game saved !" with the save sound only when the slot was really written.
    notice->runAction(Sequence::create(
        DelayTime::create(0.6f), CallFunc::create([this, notice] {
            // The save is tried before the notice's fade-in, so the words are settled by then.
            if (saveEndGame()) {
                playSound(MenuInput::kEffectSave);
                return;
            }
            if (auto* words = dynamic_cast<CustomLabel*>(notice->getChildByTag(MenuInput::kPanelTextTag)))
                words->setString(MenuInput::text("Save failed !"));
        }),
        SmoothFadeIn::create(0.4f, 0, 255), DelayTime::create(1.0f), SmoothFadeOut::create(0.4f, 255, 0),
        DelayTime::create(1.5f), RemoveSelf::create(), nullptr));
    // The notice's own steps last 3.9 s, so leaving at 4 s comes just after it. A failed save
    // leaves too.
    runAction(Sequence::create(DelayTime::create(4.0f), CallFunc::create([this] { leave(); }), nullptr));
}

void RoomContinue::onSaveNo() {
    Node* scene = runningScene();
    Node* question = scene ? scene->getChildByTag(kDialogTag) : nullptr;
    if (!question) {
        leave();
        return;
    }
    // Leaves after 0.1 + 0.4 + 1.5 = 2 s, driven by the question itself, which stays in the scene
    // until leave() removes it.
    question->runAction(Sequence::create(DelayTime::create(0.1f), SmoothFadeOut::create(0.4f, 255, 0),
                                         DelayTime::create(1.5f), CallFunc::create([this] { leave(); }), nullptr));
}

// An unset hook counts as a failed save, and the notice then says so.
bool RoomContinue::saveEndGame() { return StoryRun::saveEndGame && StoryRun::saveEndGame(); }

void RoomContinue::leave() {
    // The dialog belongs to the scene, not to this object, so it is taken away before the quit.
    if (Node* scene = runningScene()) scene->removeChildByTag(kDialogTag);
    if (StoryRun::quitToStartUp) StoryRun::quitToStartUp();
}
