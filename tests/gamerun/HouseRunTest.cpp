// The house as a new player meets it: its door lets her through from wherever she stands within its
// reach, coming back from the stairs or from the room; and a new game finds its way on through the
// garden's cellar door, the fall into the dark, the companion's doorway, the chest with the forest
// book under the start point's beam, the library's first book scene and the book choice, into the
// forest.
#include "GameRunFixture.h"

#include "events/ChooseBook.h"
#include "events/ChooseBookLauncher.h"
#include "events/FallInDarkness.h"
#include "events/FirstBookCS.h"
#include "objects/Container.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "player/PlimboDarkness.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "ui/Inventory.h"
#include "ui/MenuPause.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class HouseRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
        // The new game's story draws through the window's screen settings.
        director()->setAnimationInterval(1.0 / 60);
        director()->setOpenGLView(GLView::createHeadless(Size(960, 540)));
        director()->getOpenGLView()->setDesignResolutionSize(480, 270, ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override {
        KeyboardRunTest::TearDown();
        director()->setOpenGLView(nullptr);
    }
    void press(int key) { KeyboardRunTest::press(key, 2); }
    using KeyboardRunTest::hold;
    void hold(int key, float s) {
        hold(key);
        seconds(s);
        release(key);
        step();
    }
    static MapTP* door(int id) { return dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(id)); }
    int roomNow() const { return run->map && run->map->currentRoom ? run->map->currentRoom->roomId : -1; }
    std::string mapNow() const { return run->map ? run->map->getFileName() : std::string(); }
    bool settled() const { return !run->mapTransition && her->controllable && !her->inCutscene; }
    // Waits until she is in the given room of the given map, in control.
    ::testing::AssertionResult reaches(const std::string& map, int room, int frames) {
        if (stepUntil([&] { return mapNow() == map && roomNow() == room && settled(); }, frames))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "in " << mapNow() << " room " << roomNow() << " at "
                                             << her->getPositionX() << "," << her->getPositionY()
                                             << " control " << her->controllable << " scene " << her->inCutscene;
    }
    // She stands on the floor at `dx` from the door, within its reach, and presses Up once.
    void upAt(MapTP* target, float dx) {
        her->setObjectPosition(Vec2(target->getPositionX() + dx, her->getPositionY()));
        step(10);
        ASSERT_EQ(her->touchedDoor, target) << dx;
        press(Key::UpArrow);
    }
    // The pause menu, when Escape brings it; whether it offered to save. Resumed at once.
    ::testing::AssertionResult pauseOffersSave() {
        press(Key::Escape);
        MenuPause* menu = childOf<MenuPause>(director()->getRunningScene());
        if (!menu) return ::testing::AssertionFailure() << "no pause menu";
        const bool save = menu->isSaveAllowed();
        press(Key::Escape);
        step(2);
        if (childOf<MenuPause>(director()->getRunningScene())) return ::testing::AssertionFailure() << "not resumed";
        return save ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no Save offered";
    }
    // A new game in slot 0, its story skipped, until she wakes up in control.
    void newGame() {
        run = startNewGame();
        ASSERT_NE(run, nullptr);
        her = run->player;
        seconds(7.0f);
        hold(Key::Num4, 0.2f);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 40 * 60));
    }

    TempFolder folder;
    PlayerObject* her = nullptr;
};

TEST_F(HouseRunTest, TheHouseDoorTakesHerThroughFromEitherSideAfterTheStairs) {
    run = startZone("maison");
    ASSERT_NE(run, nullptr);
    her = run->player;
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
    const float floorY = her->getPositionY();

    // Up the stairs at the room's right end, past the door.
    hold(Key::RightArrow);
    seconds(2.0f);
    for (int i = 0; i < 3; ++i) {
        hold(Key::L, 0.3f);
        seconds(0.5f);
    }
    release(Key::RightArrow);
    step();
    ASSERT_GT(her->getPositionY(), floorY + 12) << "on the stairs";
    // Back down to the left into the door's reach.
    hold(Key::LeftArrow);
    ASSERT_TRUE(stepUntil([&] { return her->touchedDoor == door(1) && her->body->grounded; }, 600));
    release(Key::LeftArrow);
    seconds(0.5f);

    // From the right and from the left, at the edge of the door's reach and close to it: the door
    // opens while she is still stepping in front of it, and she goes through all the same.
    for (float dx : {10.0f, -10.0f, 3.0f, -3.0f}) {
        SCOPED_TRACE(dx);
        upAt(door(1), dx);
        ASSERT_TRUE(reaches("maison.plist", 1, 900));
        EXPECT_EQ(her->sprite->getOpacity(), 255);
        upAt(door(2), 0.0f);
        ASSERT_TRUE(reaches("maison.plist", 0, 900));
        EXPECT_FALSE(door(1)->opened) << "closed behind her";
    }
}

TEST_F(HouseRunTest, TheStairsLeadUpToTheUpperFloor) {
    run = startZone("maison");
    ASSERT_NE(run, nullptr);
    her = run->player;
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
    const float floorY = her->getPositionY();
    auto* house = run->map->currentRoom;
    const float rightWall = house->getCameraLimits().size.width;

    // Up the stairs walking, with no jump, and on to the right: she stands on the upper floor,
    // above the room's floor by the whole flight, and walks along it to the room's end.
    hold(Key::RightArrow);
    seconds(7.0f);
    release(Key::RightArrow);
    ASSERT_TRUE(stepUntil([&] { return her->body->grounded; }, 120));
    EXPECT_GT(her->getPositionY(), floorY + 60) << "on the upper floor";
    EXPECT_GT(her->getPositionX(), rightWall - 48) << "along the upper floor to the room's end";
}

TEST_F(HouseRunTest, ANewGameFindsTheForestBookOnTheWayToTheLibraryAndEntersTheForest) {
    newGame();
    ASSERT_EQ(mapNow(), "maison.plist");
    EXPECT_FALSE(run->companion->sprite->isVisible()) << "she has not met the companion yet";

    // Out to the garden, and through the cellar door at its end.
    upAt(door(1), 0.0f);
    ASSERT_TRUE(reaches("maison.plist", 1, 900));
    EXPECT_FALSE(pauseOffersSave()) << "the house keeps no save";
    upAt(door(11), 0.0f);
    ASSERT_TRUE(stepUntil([&] { return roomNow() == 2; }, 600));

    // The fall: slow, without control nor pause, out of the shaft's open bottom into the dark room.
    auto* fall = dynamic_cast<FallInDarkness*>(run->map->currentRoom->findObjectByName("FallInDarkness"));
    ASSERT_NE(fall, nullptr);
    ASSERT_TRUE(stepUntil([&] { return fall->falling; }, 120));
    const unsigned fallFrom = director()->getTotalFrames();
    seconds(2.0f);
    EXPECT_FALSE(her->controllable);
    press(Key::Escape);
    EXPECT_EQ(childOf<MenuPause>(director()->getRunningScene()), nullptr);
    ASSERT_TRUE(reaches("maison.plist", 3, 40 * 60));
    EXPECT_TRUE(fall->finished);
    // Slow, yet short enough not to lose a new player: the shaft is low enough that from the start
    // of the fall to her feet on the dark room's floor, in control, she waits some thirteen seconds
    // (a shaft a screen high left her there over twenty).
    const float fallSeconds = float(director()->getTotalFrames() - fallFrom) / 60;
    EXPECT_GT(fallSeconds, 9.0f);
    EXPECT_LT(fallSeconds, 14.0f);

    // The companion waiting in the dark is the only one she sees until it has led her to the
    // doorway; then the one that follows her is back.
    step(2);
    EXPECT_FALSE(run->companion->sprite->isVisible()) << "two companions in the dark room";

    // The companion waiting in the dark takes her to the doorway when she comes near.
    auto* guide = dynamic_cast<PlimboDarkness*>(ObjectRegistry::findObjectByName("PlimboDarkness"));
    ASSERT_NE(guide, nullptr);
    const float away = guide->getPositionX() - her->getPositionX();
    hold(away < 0 ? Key::LeftArrow : Key::RightArrow);
    ASSERT_TRUE(stepUntil([&] { return !guide->waiting; }, 20 * 60));
    releaseAll();
    ASSERT_TRUE(stepUntil([&] { return guide->finished && settled(); }, 10 * 60));
    EXPECT_TRUE(run->companion->sprite->isVisible()) << "the companion is with her from the dark room on";
    MapTP* doorway = door(17);
    ASSERT_NE(doorway, nullptr);
    EXPECT_NEAR(guide->getPositionX(), doorway->getPositionX(), 12);
    upAt(doorway, 0.0f);
    ASSERT_TRUE(reaches("maison.plist", 4, 900));
    EXPECT_FALSE(pauseOffersSave());

    // The chest in the beam: the first Up opens it, the book comes out; held, Up lifts her away.
    auto* chest = dynamic_cast<Container*>(ObjectRegistry::findObjectById(23));
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(Inventory::getItemCount(ItemBook, 0), 0);
    her->setObjectPosition(Vec2(chest->getPositionX() + 6, her->getPositionY()));
    step(10);
    hold(Key::UpArrow, 1.0f);
    ASSERT_TRUE(stepUntil([&] { return chest->opened && settled(); }, 10 * 60));
    EXPECT_EQ(Inventory::getItemCount(ItemBook, 0), 1);
    EXPECT_EQ(mapNow(), "maison.plist");
    hold(Key::UpArrow, 0.7f);
    EXPECT_FALSE(her->controllable);
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "biblioin.plist"; }, 10 * 60));

    // In the library the first book flies to the shelf once she has landed; saving is offered.
    auto* scene = dynamic_cast<FirstBookCS*>(ObjectRegistry::findObjectByName("FirstBookCS"));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(stepUntil([&] { return !scene->armed; }, 15 * 60));
    ASSERT_TRUE(stepUntil([&] { return scene->done; }, 20 * 60));
    ASSERT_TRUE(reaches("biblioin.plist", 8, 120));
    EXPECT_TRUE(pauseOffersSave());

    // The shelf lists the forest book and launches the forest.
    auto* launcher = dynamic_cast<ChooseBookLauncher*>(ObjectRegistry::findObjectByName("ChooseBookLauncher"));
    ASSERT_NE(launcher, nullptr);
    ChooseBook* books = launcher->getBook();
    ASSERT_NE(books, nullptr);
    her->setObjectPosition(Vec2(launcher->getPositionX(), her->getPositionY()));
    seconds(1.0f);
    hold(Key::UpArrow, 0.7f);
    ASSERT_TRUE(books->isOpened());
    seconds(0.6f);
    EXPECT_EQ(books->getSelectedIndex(), 0);
    press(Key::L);
    ASSERT_TRUE(books->isPicked());
    seconds(0.9f);
    press(Key::L);
    EXPECT_TRUE(books->isLaunching());
    ASSERT_TRUE(reaches("forest.plist", 1, 20 * 60));
    EXPECT_EQ(Inventory::getItemCount(ItemBook, 0), 1);
}

} // namespace
