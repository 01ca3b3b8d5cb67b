// The game's random numbers: one seedable generator with the classic 0..32767 range.
//
// Every draw in the game goes through next(), in the order the rules draw, so a seed (or a script
// of values in tests) replays a run exactly.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

class GameRandom {
public:
    static constexpr int kMax = 32767;

    // The next value, 0..kMax.
    static int next();
    // next() % span for a span that may be empty: 0 then, with no draw made.
    static int drawBelow(int span);
    static void seed(uint32_t seed);
    // Tests: the next draws return these values (each taken modulo kMax + 1), then the generator resumes.
    static void script(const std::vector<int>& values);
    static void clearScript();

private:
    static uint32_t s_state;
    static std::deque<int> s_script;
};
