// Stand-ins for what the menus and the end of a run ask of the rune wheel and the title menu before
// those parts of the game exist: each request is recorded in RunStandIns::calls, with the simplest
// answer the game can go on with.
#pragma once

namespace MenuStandIns {
// Whether rune i (in rune order) is on the rune wheel: here, whether its rune item is held.
bool runeAvailable(int rune);
// The rune wheel's subtitles, speech and enigma dropped, its typed word and enigma table emptied.
void clearRuneWheel();
} // namespace MenuStandIns
