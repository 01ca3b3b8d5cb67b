// The whole demo game in one run: a new game, the four books in their order, the finale and the
// New Game+, each part starting where the one before it ended.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

TEST_F(MainPathTest, TheWholeGameFromANewGameToANewGamePlus) {
    for (void (*part)(MainPathTest&) : {playOpening, playForestBook, playSwampBook, playSnowBook, playVolcanoBook, playFinale}) {
        part(*this);
        ASSERT_FALSE(HasFailure());
    }
}
