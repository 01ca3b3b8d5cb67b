// A rune board on the run's HUD, in a running scene with a room layer, driven through a real
// controller by scripted keys. The heroine and the camera are a recording stand-in of the board's hooks.
#pragma once

#include "input/FakeInputDevice.h"
#include "support/RecordingNode.h"

#include "core/ItemKinds.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "shell/AppDelegate.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "ui/Lexicom.h"
#include "ui/Musicom.h"
#include "ui/MusicomHooks.h"
#include "shell/Brambleway.h"

#include "cocos2d.h"

#include <string>
#include <vector>

class RecordingHeroine final : public MusicomHooks {
public:
    bool stopForMusicom() override { return mayStop; }
    void lockControls() override {
        locked = true;
        ++locks;
    }
    void unlockControls() override { locked = false; }
    bool heroinePosition(cocos2d::Vec2& at) override {
        at = position;
        return true;
    }
    bool cameraBounds(cocos2d::Rect& bounds) override {
        bounds = camera;
        return true;
    }

    bool mayStop = true;
    bool locked = false;
    int locks = 0;
    cocos2d::Vec2 position{200, 100};
    cocos2d::Rect camera{0, 0, 1000, 1000};
};

class MusicomTest : public DirectorTestBase {
protected:
    // The default keyboard: L validates, K goes back, O is the board, I the book, arrows move.
    static constexpr int kOk = 11, kBack = 10, kBoard = 14, kBook = 8, kLeft = 71, kRight = 72, kUp = 73;

    void SetUp() override {
        DirectorTestBase::SetUp();
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        prepareResources();
        resetRunState();
        Interface::resetInventory();
        MusicomHooks::install(&heroine);
        platform::InputDevice::setCurrent(&device);
        // The board's, the runes' and the book's pictures, as a run preloads them.
        cocos2d::SpriteFrameCache::destroyInstance();
        loadSpriteSheetFromArchive("musicom.dat", "ui_musicom");
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
        loadSpriteSheetFromArchive("interface.dat", "uiSpriteSheet");

        scene = startScene();
        room = LayersGesture::create();
        LayersGesture::current = room;
        scene->addChild(room);
        hud = GameHUD::create();
        scene->addChild(hud);
        board = hud->getBoard();
        GameController* controller = GameController::create();
        hud->setController(controller);
        controller->release();
        // Given once the HUD is up, as a run gives it from the map's start data.
        Interface::setItemCount(ItemMusicom, 0, 1);
        runeAvailable.fill(true);
        step(2);
    }
    void TearDown() override {
        director()->reset();
        GameHUD::forgetInstance();
        GameController::purgeAll();
        platform::InputDevice::setCurrent(nullptr);
        MusicomHooks::install(nullptr);
        LayersGesture::current = nullptr;
        Lexicom::destroyInstance();
        cocos2d::SpriteFrameCache::destroyInstance();
        musicomOpen = false;
        Musicom::inputLock = 0;
        cocos2d::AutoreleasePool::getInstance()->clear();
        DirectorTestBase::TearDown();
    }

    // Runs before the HUD, its board and its book are made: a test may put files of its own first.
    virtual void prepareResources() {}

    void step(int frames = 1) { director()->runFrames(frames, kFrame); }
    void seconds(float s) { step(int(s * 60 + 0.5f)); }
    // One press: held for a frame, then let go.
    void press(int key) {
        device.keysDown.insert(key);
        step();
        device.keysDown.erase(key);
        step();
    }
    // Opens the board and waits out its slide.
    void openBoard() {
        press(kBoard);
        seconds(0.9f);
    }
    // Validates these runes one after the other, each once the one before is ready again.
    void typeRunes(const std::vector<int>& runes) {
        for (int rune : runes) {
            board->cursorIndex = rune;
            press(kOk);
            seconds(0.65f);
        }
    }
    // The actions of the HUD's bottom prompt row.
    std::vector<int> promptRow() const {
        std::vector<int> actions;
        for (const auto& prompt : hud->promptRow)
            actions.push_back(prompt.first);
        return actions;
    }
    bool boardPromptShown() const { return hud->sidePrompts.count(GameHUD::kMusicomAction) > 0; }
    cocos2d::Node* bubble() const { return room->getChildByTag(Musicom::kSpeechTag); }

    FakeInputDevice device;
    RecordingHeroine heroine;
    cocos2d::Scene* scene = nullptr;
    LayersGesture* room = nullptr;
    GameHUD* hud = nullptr;
    Musicom* board = nullptr;
};
