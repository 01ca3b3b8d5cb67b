// The main path's own fixture: a new game wakes up in the house, and the library opens with what a
// test gives her.
#include "mainpath/MainPath.h"

TEST_F(MainPathTest, ANewGameWakesUpInTheHouseInControl) {
    ASSERT_TRUE(newGame());
    EXPECT_EQ(mapNow(), "maison.plist");
}

TEST_F(MainPathTest, TheLibraryOpensWithWhatTheTestGivesHer) {
    ASSERT_TRUE(startInLibraryWith([] { Interface::setItemCount(ItemBook, 1, 1); }));
    EXPECT_EQ(mapNow(), "biblioin.plist");
    EXPECT_EQ(Interface::itemCount(ItemBook, 1), 1);
}
