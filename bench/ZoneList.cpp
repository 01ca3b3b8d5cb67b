// Prints the zones of the level selection, one a line, in its grid order: the frame-time run of
// bench/run.sh enters each of them through the selection, so it follows the list the game shows.
#include "ui/LevelSelection.h"

#include <cstdio>

int main() {
    for (const std::string& zone : LevelSelection::zoneNameList())
        std::printf("%s\n", zone.c_str());
    return 0;
}
