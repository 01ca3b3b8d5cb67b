// The heroine's entry "Player" of the progress state: life, heart containers, runes, the whole
// inventory with its peaks, and the chests opened. The heroine's saveState and loadState use it.
#pragma once

#include "base/Value.h"

#include <string>

class PlayerSavedState final {
public:
    // The 12 rune syllables, in wheel order.
    static const char* const kRuneSyllables[12];

    // Writes the entry, creating it when absent; "CoffresOpened" is written as 0 when absent and
    // otherwise reported to the store as the stat "Coffres".
    static void save(cocos2d::ValueMap& progress);
    // Reads the entry back; nothing when the state has no "Player" entry.
    static void load(const cocos2d::ValueMap& progress);
};
