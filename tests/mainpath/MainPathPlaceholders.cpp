// Stand-ins for the four books' parts of the main path until their own files are in: each fails,
// so that the whole game cannot pass without them. Their real definitions take their place.
#include "mainpath/MainPath.h"
#include "mainpath/MainPathBooks.h"

__attribute__((weak)) void playVolcanoBook(MainPathTest&) { ADD_FAILURE() << "the volcano book: not yet played"; }
