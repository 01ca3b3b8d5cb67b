// The whole demo game in one run: a new game, the four books in their order, the finale and the
// New Game+, each part starting where the one before it ended.
// It brings her to the last arena with what the path gave her (fewer hearts and a weaker tunic than
// the finale's own test gives), so the final fight is fought on her own means.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

#include "core/GameRandom.h"

TEST_F(MainPathTest, TheWholeGameFromANewGameToANewGamePlus) {
    for (void (*part)(MainPathTest&) : {playOpening, playForestBook, playSwampBook, playSnowBook, playVolcanoBook, playFinale}) {
        part(*this);
        ASSERT_FALSE(HasFailure());
        // The books draw their dice from the seed again once she is in the library: the opening's
        // draws (the fall's light rays are placed over the shaft's height) say nothing of the books,
        // and a change to the house must not decide how the forest's blobs hop in her fights.
        if (part == playOpening) GameRandom::seed(kSeed);
    }
}
