// Stand-ins for what the menus and the library's books ask of the rune wheel and of the run's world
// change before those parts of the game exist: each request is recorded in RunStandIns::calls, with the simplest
// answer the game can go on with.
#pragma once

#include <string>

namespace MenuStandIns {
// Whether rune i (in rune order) is on the rune wheel: here, whether its rune item is held.
bool runeAvailable(int rune);
// The rune wheel's subtitles, speech and enigma dropped, its typed word and enigma table emptied.
void clearRuneWheel();
// The run's change to another world's map at a room: recorded as "Brambleway::goToWorld <map> <room>";
// the heroine stays where she is.
void goToWorld(const std::string& world, int room);
} // namespace MenuStandIns
