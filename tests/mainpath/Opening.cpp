// The opening of the main path: a new game wakes up in the house, goes out through the garden's
// cellar door, falls into the dark, follows the companion to the doorway, opens the chest with the
// forest book under the start point's beam and rides the beam to the library, where the first book
// flies to the shelf.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

#include "events/FallInDarkness.h"
#include "events/FirstBookCS.h"
#include "objects/Container.h"
#include "player/Plimbo.h"
#include "player/PlimboDarkness.h"

void playOpening(MainPathTest& path) {
    ASSERT_TRUE(path.newGame());
    ASSERT_EQ(path.mapNow(), "maison.plist");
    EXPECT_EQ(Interface::itemCount(ItemBook, 0), 0);

    // Out to the garden, and down through the cellar door at its end.
    ASSERT_TRUE(path.upAtDoor(1));
    ASSERT_TRUE(path.reaches("maison.plist", 1, 900));
    ASSERT_TRUE(path.upAtDoor(11));
    ASSERT_TRUE(path.stepUntil([&] { return path.roomNow() == 2; }, 600));

    // The fall takes her out of the shaft's open bottom into the dark room, where the companion joins.
    auto* fall = dynamic_cast<FallInDarkness*>(ObjectRegistry::findObjectByName("FallInDarkness"));
    ASSERT_NE(fall, nullptr);
    ASSERT_TRUE(path.reaches("maison.plist", 3, 40 * 60));
    EXPECT_TRUE(fall->finished);

    // She walks towards the companion waiting in the dark; it floats to the doorway.
    auto* guide = dynamic_cast<PlimboDarkness*>(ObjectRegistry::findObjectByName("PlimboDarkness"));
    ASSERT_NE(guide, nullptr);
    const int towards = guide->getPositionX() < path.her()->getPositionX() ? MainPathTest::kLeft : MainPathTest::kRight;
    path.hold(towards);
    ASSERT_TRUE(path.stepUntil([&] { return !guide->waiting; }, 20 * 60));
    path.releaseAll();
    ASSERT_TRUE(path.stepUntil([&] { return guide->finished && path.settled(); }, 10 * 60));
    ASSERT_TRUE(path.upAtDoor(17));
    ASSERT_TRUE(path.reaches("maison.plist", 4, 900));

    // The chest in the beam: Up opens it and the forest book comes out; Up held lifts her away.
    auto* chest = dynamic_cast<Container*>(MainPathTest::object(23));
    ASSERT_NE(chest, nullptr);
    path.putAt(chest->getPositionX() + 6);
    path.holdFor(MainPathTest::kUp, 1.0f);
    ASSERT_TRUE(path.stepUntil([&] { return chest->opened && path.settled(); }, 10 * 60));
    EXPECT_EQ(Interface::itemCount(ItemBook, 0), 1);
    path.holdFor(MainPathTest::kUp, 0.7f);
    ASSERT_TRUE(path.stepUntil([&] { return path.mapNow() == "biblioin.plist"; }, 10 * 60));

    // In the library the first book flies to the shelf; then she is free in the hub.
    auto* scene = dynamic_cast<FirstBookCS*>(ObjectRegistry::findObjectByName("FirstBookCS"));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(path.stepUntil([&] { return scene->done; }, 40 * 60));
    ASSERT_TRUE(path.reaches("biblioin.plist", 8, 120));
    EXPECT_EQ(Interface::itemCount(ItemBook, 0), 1);
}

TEST_F(MainPathTest, TheOpeningTakesANewGameToTheLibraryWithTheForestBook) {
    playOpening(*this);
    ASSERT_FALSE(HasFatalFailure());
    // The library is the first place a save is offered; the continue brings her back to the hub.
    ASSERT_TRUE(saveQuitAndContinue());
    EXPECT_TRUE(reaches("biblioin.plist", 8, 60));
    // The shelf offers the forest book, and it opens the forest.
    EXPECT_TRUE(chooseBook(0));
}
