// The game's generator: range, replay from a seed, scripted values for tests.
#include "core/GameRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects a run of GameRandom::next values so that whole sequences can be compared. The seed and
// the script are static state shared by the tests, so leftover scripted values would come before a
// seeded sequence.
std::vector<int> draw(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(GameRandom::next());
    return values;
}

TEST(GameRandomTest, SeedReplaysTheSameSequenceWithinRange) {
    GameRandom::clearScript();
    GameRandom::seed(1);
    const std::vector<int> first = draw(1000);
    GameRandom::seed(1);
    EXPECT_EQ(draw(1000), first);
    // The classic generator's first values for seed 1.
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 3), (std::vector<int>{41, 18467, 6334}));
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, GameRandom::kMax);
    }
}

TEST(GameRandomTest, ScriptedValuesComeFirstThenTheGeneratorResumes) {
    GameRandom::seed(7);
    const int unscripted = GameRandom::next();
    GameRandom::seed(7);
    GameRandom::script({5, 32767, 32768, -1});
    // Values outside 0 to 32767 wrap around: 32768 becomes 0 and -1 becomes 32767.
    EXPECT_EQ(draw(4), (std::vector<int>{5, 32767, 0, 32767}));
    // Scripted draws leave the generator untouched, so this is still seed 7's first value.
    EXPECT_EQ(GameRandom::next(), unscripted);
}

} // namespace
