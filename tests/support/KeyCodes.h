// The keys tests press, by the game's key codes: SFML's numbering, which settings files store and
// the fake keyboards take. One list for every test program, so no two sources of a program name a
// key each.
#pragma once

namespace Key {
constexpr int A = 0, D = 3, I = 8, K = 10, L = 11, O = 14, P = 15, Q = 16, S = 18, W = 22, Z = 25;
// The 4 of the main row: no action is bound to it, so it stands for any key.
constexpr int Num4 = 30;
constexpr int Escape = 36, Space = 57, Return = 58;
constexpr int LeftArrow = 71, RightArrow = 72, UpArrow = 73, DownArrow = 74;
} // namespace Key
