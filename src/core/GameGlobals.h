// Process-wide values set at start-up from the command line, the store and the settings.
#pragma once

#include <string>

// The arguments after the program name, joined by single blanks; read once at start-up.
extern std::string commandLine;
// True when the store client started; every achievement and statistic call tests it.
extern bool steamAvailable;
// The setting "Langage": index into the language code tables, 0 when the setting is out of range.
extern int languageIndex;
// The setting "GPControls": the gamepad button layout, 0 when the setting is out of range.
extern int gamepadLayout;
// The New Game+ level added to the enemies' life and attack and to their shots' damage.
extern int difficultyBonus;

// The New Game+ difficulties the slot screen offers; a saved "Difficulty" is read within them.
constexpr int kMinDifficulty = 1;
constexpr int kMaxDifficulty = 6;

// The most heart containers the heroine can hold; counts read from maps and saves stay within it.
constexpr int kMaxHeartContainers = 20;
