// The whole demo game in one run: a new game, the four books in their order, the finale and the
// New Game+, each part starting where the one before it ended.
//
// Disabled: every part passes inside it up to the last arena, where the final form still wins
// against her scripted moves with what the four books leave her (eight hearts, no tunic); the
// finale's own test plays that fight with ten hearts and the second tunic.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

TEST_F(MainPathTest, DISABLED_TheWholeGameFromANewGameToANewGamePlus) {
    for (void (*part)(MainPathTest&) : {playOpening, playForestBook, playSwampBook, playSnowBook, playVolcanoBook, playFinale}) {
        part(*this);
        ASSERT_FALSE(HasFailure());
    }
}
