// A linear congruential generator with the constants of the classic C library rand.
#include "core/GameRandom.h"

// Draws come from the scripted queue while it holds values, and otherwise from a 32-bit state that
// scripted draws leave untouched.
uint32_t GameRandom::s_state = 1;
std::deque<int> GameRandom::s_script;

int GameRandom::next() {
    if (!s_script.empty()) {
        const int value = s_script.front();
        s_script.pop_front();
        // The second addition and modulo bring a negative remainder into range: -1 becomes 32767.
        return ((value % (kMax + 1)) + (kMax + 1)) % (kMax + 1);
    }
    s_state = s_state * 214013u + 2531011u;
    return static_cast<int>((s_state >> 16) & kMax);
}

int GameRandom::drawBelow(int span) {
    return span > 0 ? next() % span : 0;
}

void GameRandom::seed(uint32_t seed) { s_state = seed; }

void GameRandom::script(const std::vector<int>& values) { s_script.assign(values.begin(), values.end()); }

void GameRandom::clearScript() { s_script.clear(); }
