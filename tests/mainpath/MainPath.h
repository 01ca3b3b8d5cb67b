// The main path of the demo world played headless, the way a player plays it: a new game in a slot,
// the game's own keys, the game's own doors, chests, characters, enigmas, bosses and story scenes.
// `MainPathTest` is the fixture; each book's part of the path is a function of its own
// (MainPathBooks.h) so that the whole game can be played in one test and each book on its own.
#pragma once

#include "gamerun/WalkingRunTest.h"

#include "core/ItemKinds.h"
#include "core/SaveSlots.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "support/TempFolder.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/MenuPause.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"
#include "objects/Container.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "physics/RigidBody.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class MainPathTest : public WalkingRunTest {
public:
    // The default keyboard layout.
    static constexpr int kOk = 11;        // L: jump, confirm
    static constexpr int kAttack = 15;    // P: sword, save in the pause menu
    static constexpr int kMusicom = 14;   // O: the rune board
    static constexpr int kAnyKey = 30;    // A: skips the story
    static constexpr int kEscape = 36;    // pause, back
    static constexpr int kLeft = 71, kRight = 72, kUp = 73, kDown = 74;
    static constexpr int kSlot = 0;

    using KeyboardRunTest::hold;
    using KeyboardRunTest::release;
    using KeyboardRunTest::releaseAll;
    using KeyboardRunTest::seconds;
    using KeyboardRunTest::step;
    using KeyboardRunTest::stepUntil;
    using KeyboardRunTest::waitForControl;
    using WalkingRunTest::walkUntil;

    // A key down for two frames, then up for one.
    void press(int key) { KeyboardRunTest::press(key, 2); }
    // A key held for `s` seconds, then let go.
    void holdFor(int key, float s) {
        hold(key);
        seconds(s);
        release(key);
        step();
    }

    Brambleway* game() const { return run; }
    PlayerObject* her() const { return run ? run->player : nullptr; }
    static MapTP* door(int id) { return dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(id)); }
    static GameObject* object(int id) { return ObjectRegistry::findObjectById(id); }
    int roomNow() const { return run && run->map && run->map->currentRoom ? run->map->currentRoom->roomId : -1; }
    // The current map's file name, "forest.plist".
    std::string mapNow() const { return run && run->map ? run->map->getFileName() : std::string(); }
    // No map change under way, and she is in control outside any scene.
    bool settled() const { return run && !run->mapTransition && her()->controllable && !her()->inCutscene; }

    // Steps until she stands in `room` of `map` ("forest.plist"), settled; at most `frames` frames.
    ::testing::AssertionResult reaches(const std::string& map, int room, int frames) {
        if (stepUntil([&] { return mapNow() == map && roomNow() == room && settled(); }, frames))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "in " << mapNow() << " room " << roomNow() << " at "
                                             << her()->getPositionX() << "," << her()->getPositionY()
                                             << " control " << her()->controllable << " scene "
                                             << her()->inCutscene;
    }
    // Where a room's platforming is not what is tested: she is put at `x` on her present floor
    // height plus `dy`, and left ten frames to land.
    void putAt(float x, float dy = 0.0f) {
        her()->setObjectPosition(cocos2d::Vec2(x, her()->getPositionY() + dy));
        step(10);
    }
    // She is put in front of a door of this room, her feet level with its foot, and presses Up: the
    // door's own way through.
    ::testing::AssertionResult upAtDoor(int id) {
        MapTP* target = door(id);
        if (!target) return ::testing::AssertionFailure() << "no door " << id << " in " << mapNow() << " room " << roomNow();
        // Standing on the door's floor, as the game puts her when she comes out of one: her centre
        // at the door's would sink her into the floor when she is the taller.
        her()->setObjectPosition(target->getPosition() +
                                 cocos2d::Vec2(0, her()->objectSize.height / 2 - target->objectSize.height / 2 + 0.001f));
        step(10);
        if (her()->touchedDoor != target)
            return ::testing::AssertionFailure() << "not at door " << id << ", at " << her()->getPositionX() << ","
                                                 << her()->getPositionY();
        // A landing from a drop, or a blow, takes her controls for a moment: Up counts once they
        // are back.
        if (!stepUntil([&] { return settled() && !her()->hurt; }, 2 * 60))
            return ::testing::AssertionFailure() << "no control at door " << id;
        press(kUp);
        return ::testing::AssertionSuccess();
    }

    // Through a door of this room, as a player goes through it (upAtDoor), until she stands
    // settled in `room` of `map`.
    ::testing::AssertionResult through(int id, const std::string& map, int room) {
        if (auto at = upAtDoor(id); !at) return at;
        return reaches(map, room, 20 * 60) << " (through door " << id << ")";
    }

    // The rune board opens only for her standing still on the ground, in control, outside any
    // scene, not hurt nor crouched nor swinging, and only once its last slide is over.
    bool boardCanOpen() const {
        const PlayerObject* p = her();
        return settled() && p->body->grounded && !p->hurt && !p->crouching && !p->crouchPending && !p->attacking &&
               !Musicom::isOpen() && Musicom::inputLock >= 0;
    }
    // The board opened with its key as soon as she can open it; the key is pressed again if a
    // moment's change (a blow, a slip off a ledge) kept it shut. Ends with the board slid in.
    ::testing::AssertionResult openBoard() {
        for (int tries = 0; tries < 5; ++tries) {
            if (!stepUntil([&] { return boardCanOpen(); }, 5 * 60)) break;
            press(kMusicom);
            if (Musicom::isOpen()) {
                stepUntil([] { return Musicom::inputLock >= 0; }, 60);
                step(10);
                return ::testing::AssertionSuccess();
            }
        }
        const PlayerObject* p = her();
        return ::testing::AssertionFailure() << "the board did not open: control " << p->controllable << " scene "
                                             << p->inCutscene << " grounded " << p->body->grounded << " hurt "
                                             << p->hurt << " lock " << Musicom::inputLock;
    }
    // The board opened where she stands and the word typed on it, rune by rune: each picked with
    // Right and validated with Ok. A blow that breaks the word before its last rune closes the
    // board: the word is begun again once she can open it.
    ::testing::AssertionResult sayOnBoard(const std::string& word) {
        const std::vector<int> runes = Musicom::splitRunes(word);
        for (int rune : runes)
            if (rune >= 0 && !runeAvailable[size_t(rune)])
                return ::testing::AssertionFailure() << runeSyllables[rune] << " is not hers yet";
        ::testing::AssertionResult said = ::testing::AssertionFailure();
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (auto opened = openBoard(); !opened) return opened << " for \"" << word << "\"";
            said = typeRunes(runes, word);
            if (said) return said;
            if (Musicom::isOpen()) break; // a fault of the board's own, not a broken word
        }
        return said;
    }

    // The runes typed on the open board; fails as soon as the board closes before the last one.
    ::testing::AssertionResult typeRunes(const std::vector<int>& runes, const std::string& word) {
        Musicom* board = Musicom::getInstance();
        for (size_t i = 0; i < runes.size(); ++i) {
            const int rune = runes[i];
            if (rune < 0) continue;
            for (int n = 0; n < 2 * RuneLetterCount && Musicom::isOpen() && board->cursorIndex != rune; ++n) press(kRight);
            if (!Musicom::isOpen() || board->cursorIndex != rune)
                return ::testing::AssertionFailure() << "the word \"" << word << "\" broke before " << runeSyllables[rune]
                                                     << ": open " << Musicom::isOpen() << " hurt " << her()->hurt
                                                     << " life " << Interface::life;
            press(kOk);
            step(40);
        }
        return ::testing::AssertionSuccess();
    }

    // She is put beside a chest of this room, her feet on its floor, and presses Up: the chest's own
    // opening and hand-over, until she is in control again.
    ::testing::AssertionResult openChest(int id) {
        auto* chest = dynamic_cast<Container*>(object(id));
        if (!chest) return ::testing::AssertionFailure() << "no chest " << id << " in " << mapNow() << " room " << roomNow();
        // Off the chest she stands by first: leaving one and touching the next in the same step
        // forgets both.
        if (her()->getTouchedContainer()) {
            her()->setObjectPosition(her()->getPosition() + cocos2d::Vec2(0, 60));
            stepUntil([&] { return !her()->getTouchedContainer(); }, 30);
            step(2);
        }
        her()->setObjectPosition(chest->getPosition() +
                                 cocos2d::Vec2(8, her()->objectSize.height / 2 - chest->objectSize.height / 2 + 0.001f));
        step(10);
        if (!stepUntil([&] { return settled(); }, 2 * 60)) return ::testing::AssertionFailure() << "no control at chest " << id;
        if (her()->getTouchedContainer() != chest)
            return ::testing::AssertionFailure() << "not at chest " << id << ", at " << her()->getPositionX() << ","
                                                 << her()->getPositionY() << " touching "
                                                 << (her()->getTouchedContainer() ? her()->getTouchedContainer()->id : -1);
        press(kUp);
        if (!stepUntil([&] { return chest->opened && settled(); }, 15 * 60))
            return ::testing::AssertionFailure() << "chest " << id << " did not open";
        return ::testing::AssertionSuccess();
    }

    // Saves through the pause menu (Escape, save, yes) and whether the slot says so.
    ::testing::AssertionResult saveFromPause() {
        press(kEscape);
        MenuPause* menu = childOf<MenuPause>(director()->getRunningScene());
        if (!menu) return ::testing::AssertionFailure() << "no pause menu";
        if (!menu->isSaveAllowed()) return ::testing::AssertionFailure() << "no save offered here";
        press(kAttack);
        step(30); // the answer is read 0.4 s after the panel opens
        press(kOk);
        step(45); // written 0.6 s after the answer
        stepUntil([&] { return menu->isActive(); }, 200);
        press(kEscape);
        step(2);
        if (!cocos2d::FileUtils::getInstance()->isFileExist(saveSlotPath(kSlot)))
            return ::testing::AssertionFailure() << "the slot was not written";
        return ::testing::AssertionSuccess();
    }
    // Another process: nothing of this run but its save files; then the slot continued, as the slot
    // screen continues it, until she is in control.
    ::testing::AssertionResult continueSlot() {
        forgetTheRun();
        run = startZone("continue" + std::to_string(kSlot));
        if (!run) return ::testing::AssertionFailure() << "the continue did not start";
        if (!stepUntil([&] { return settled(); }, 40 * 60)) return ::testing::AssertionFailure() << "no control after the continue";
        return ::testing::AssertionSuccess();
    }
    // Saved from the pause menu, then continued: what she owned is still hers.
    ::testing::AssertionResult saveQuitAndContinue();

    // In the library, at the book stand: Up held opens the choice, Right steps to the book of
    // `index` (0 forest, 1 swamp, 2 snow, 3 volcano), Ok picks it and Ok again launches it; whether
    // she then stands in that book's world, in control.
    ::testing::AssertionResult chooseBook(int index);

    // The library as the level selection opens it, with what the books before this one have left
    // her given by `give` (Interface::setItemCount and the like), until she is in control there.
    ::testing::AssertionResult startInLibraryWith(const std::function<void()>& give) {
        run = startZone("biblioin");
        if (!run) return ::testing::AssertionFailure() << "no library";
        give();
        if (!stepUntil([&] { return settled(); }, 40 * 60)) return ::testing::AssertionFailure() << "no control in the library";
        step(30);
        return ::testing::AssertionSuccess();
    }

    // The first child of the running scene of class T, or null.
    template <class T> T* onScreen() {
        cocos2d::Scene* scene = director()->getRunningScene();
        return scene ? childOf<T>(scene) : nullptr;
    }
    // The run that the slot screen's launch started, once its first map is entered; null when no
    // game scene runs. The run ended before (the end scene hands over to the start-up) is let go.
    Brambleway* runLaunched() {
        run = nullptr;
        cocos2d::Scene* scene = director()->getRunningScene();
        if (!scene || scene->getChildren().empty() || !gameOf(scene)) return nullptr;
        GameRandom::seed(kSeed);
        run = runUntilMapEntered(gameOf(scene));
        return run;
    }
    // The run is over (the game went back to the start-up or the title): nothing of it is read.
    void runEnded() { run = nullptr; }

    // A new game in the slot, its story skipped, until she wakes up in control in the house.
    ::testing::AssertionResult newGame() {
        cocos2d::FileUtils::getInstance()->removeFile(saveSlotPath(kSlot));
        run = startNewGame(kSlot);
        if (!run) return ::testing::AssertionFailure() << "no new game";
        seconds(7.0f);
        holdFor(kAnyKey, 0.2f);
        if (!stepUntil([&] { return settled(); }, 40 * 60)) return ::testing::AssertionFailure() << "no control in the house";
        return ::testing::AssertionSuccess();
    }

protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        cocos2d::FileUtils::getInstance()->setWritablePath(folder.path());
        // The stories and the credits draw through the window's screen settings.
        director()->setAnimationInterval(1.0 / 60);
        director()->setOpenGLView(cocos2d::GLView::createHeadless(cocos2d::Size(960, 540)));
        director()->getOpenGLView()->setDesignResolutionSize(480, 270, cocos2d::ResolutionPolicy::SHOW_ALL);
        currentSaveSlot = kSlot;
    }
    void TearDown() override {
        KeyboardRunTest::TearDown();
        director()->setOpenGLView(nullptr);
    }

    TempFolder folder;
};

// The books and the crystal eggs by their index among their items.
constexpr int kForestBook = 0, kSwampBook = 1, kSnowBook = 2, kLavaBook = 3;
constexpr int kBlueEgg = 0, kGreenEgg = 1, kYellowEgg = 2, kRedEgg = 3;

// The object of that map id, of that class; null when there is none or it is another class.
template <class T> T* byId(int id) { return dynamic_cast<T*>(ObjectRegistry::findObjectById(id)); }

// How many of the quest item of that index she holds.
inline int quest(int index) { return Interface::itemCount(ItemQuest, index); }

// What she owns that a save must keep: counts of every inventory item, her life and her runes.
struct Belongings {
    std::vector<int> counts;
    int life = 0;
    int heartContainers = 0;
    bool operator==(const Belongings& other) const {
        return counts == other.counts && life == other.life && heartContainers == other.heartContainers;
    }
    static Belongings now() {
        Belongings b;
        for (size_t category = 0; category < stackableItemNames.size(); ++category)
            for (size_t index = 0; index < stackableItemNames[category].size(); ++index)
                b.counts.push_back(Interface::itemCount(int(category), int(index)));
        b.life = Interface::life;
        b.heartContainers = Interface::heartContainers;
        return b;
    }
};

inline ::testing::AssertionResult MainPathTest::saveQuitAndContinue() {
    const Belongings before = Belongings::now();
    if (auto saved = saveFromPause(); !saved) return saved;
    if (auto continued = continueSlot(); !continued) return continued;
    if (!(Belongings::now() == before)) return ::testing::AssertionFailure() << "her belongings changed across the save";
    return ::testing::AssertionSuccess();
}

#include "events/ChooseBook.h"
#include "events/ChooseBookLauncher.h"

inline ::testing::AssertionResult MainPathTest::chooseBook(int index) {
    static const char* const worlds[] = {"forest.plist", "swamp.plist", "snow.plist", "volcano.plist"};
    static const int rooms[] = {1, 0, 0, 0};
    auto* launcher = dynamic_cast<ChooseBookLauncher*>(ObjectRegistry::findObjectByName("ChooseBookLauncher"));
    if (!launcher) return ::testing::AssertionFailure() << "no book stand in " << mapNow() << " room " << roomNow();
    ChooseBook* books = launcher->getBook();
    her()->setObjectPosition(cocos2d::Vec2(launcher->getPositionX(), her()->getPositionY()));
    seconds(1.0f);
    holdFor(kUp, 0.7f);
    if (!books->isOpened()) return ::testing::AssertionFailure() << "the choice did not open";
    seconds(0.6f);
    for (int tries = 0; tries < 4 && books->getSelectedIndex() != index; ++tries) press(kRight);
    if (books->getSelectedIndex() != index) return ::testing::AssertionFailure() << "book " << index << " is not owned";
    press(kOk);
    seconds(0.9f);
    press(kOk);
    if (!books->isLaunching()) return ::testing::AssertionFailure() << "the book did not launch";
    return reaches(worlds[index], rooms[index], 20 * 60);
}
