// The whole demo game in one run: a new game, the four books in their order, the finale and the
// New Game+, each part starting where the one before it ended.
// It brings her to the last arena with what the path gave her (fewer hearts and a weaker tunic than
// the finale's own test gives), so the final fight is fought on her own means.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

TEST_F(MainPathTest, TheWholeGameFromANewGameToANewGamePlus) {
    for (void (*part)(MainPathTest&) : {playOpening, playForestBook, playSwampBook, playSnowBook, playVolcanoBook, playFinale}) {
        part(*this);
        ASSERT_FALSE(HasFailure());
    }
}
