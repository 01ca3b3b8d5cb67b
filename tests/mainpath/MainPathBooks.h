// The main path, one part per function. Each part starts where the one before it ends, so the whole
// game is the parts in this order; each part's own test starts it from the library with what the
// parts before it leave her. A part reports its failures through the test's assertions; the caller
// checks HasFatalFailure() after it.
#pragma once

class MainPathTest;

// A new game in the slot: the house and its opening, the fall into the dark, the companion, the
// forest book, the start point's way to the library and the first book scene. Ends settled in the
// library's room 8, owning the forest book.
void playOpening(MainPathTest& path);

// Each book from the library's stand to its crystal egg, whose show takes her back to the library.
// Each saves and continues at least once on its way and ends settled in the library owning its
// book's egg and the next book:
//   forest  -> the swamp book and the blue egg
//   swamp   -> the snow book and the green egg
//   snow    -> the volcano book and the yellow egg (the companion is taken on the way)
//   volcano -> the red egg
void playForestBook(MainPathTest& path);
void playSwampBook(MainPathTest& path);
void playSnowBook(MainPathTest& path);
void playVolcanoBook(MainPathTest& path);

// From the library with the four eggs: the egg door, the dark palace and the final form, Eden and
// its credits, the way home, "The End" and its save, then New Game+ from the slot screen.
void playFinale(MainPathTest& path);
