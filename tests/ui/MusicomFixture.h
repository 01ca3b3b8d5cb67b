// A rune board on its own, in a running scene with a room layer, driven through a real controller
// by scripted keys. The heroine and the camera are a recording stand-in of the board's hooks.
#pragma once

#include "input/FakeInputDevice.h"
#include "support/RecordingNode.h"

#include "core/ItemKinds.h"
#include "core/ResourceArchives.h"
#include "effects/LayersGesture.h"
#include "input/GameController.h"
#include "shell/AppDelegate.h"
#include "ui/Interface.h"
#include "ui/Lexicom.h"
#include "ui/Musicom.h"
#include "ui/MusicomHooks.h"
#include "ui/RunStandIns.h"
#include "world/WorldServices.h"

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
        WorldServices::clear();
        Interface::resetInventory();
        RunStandIns::reset();
        MusicomHooks::install(&heroine);
        platform::InputDevice::setCurrent(&device);
        Interface::setItemCount(ItemMusicom, 0, 1);
        // The board's, the runes' and the book's pictures, as a run preloads them.
        cocos2d::SpriteFrameCache::destroyInstance();
        loadSpriteSheetFromArchive("musicom.dat", "ui_musicom");
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");

        scene = startScene();
        room = LayersGesture::create();
        LayersGesture::current = room;
        scene->addChild(room);
        board = Musicom::create();
        scene->addChild(board);
        GameController* controller = GameController::create();
        board->setController(controller);
        controller->release();
        runeAvailable.fill(true);
        step(2);
    }
    void TearDown() override {
        director()->reset();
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
    bool recorded(const std::string& call) const {
        for (const std::string& made : RunStandIns::calls)
            if (made == call) return true;
        return false;
    }
    cocos2d::Node* bubble() const { return room->getChildByTag(Musicom::kSpeechTag); }

    FakeInputDevice device;
    RecordingHeroine heroine;
    cocos2d::Scene* scene = nullptr;
    LayersGesture* room = nullptr;
    Musicom* board = nullptr;
};
