// What the story's last scenes ask of the game run above them: the end-of-game marks in the save,
// the save as last written, the way home and the start-up scene. The run installs these when the
// object table is linked (shell/ObjectClasses.cpp); unset, each does nothing.
#pragma once

#include "cocos2d.h"

struct StoryRun {
    // Stores the live progress, sets "EndGame" "EndSave" and "EndedGame" true beside the other keys
    // there, and writes the slot with the verified write; false when the slot was not written.
    static bool (*saveEndGame)();
    // The "EndGame" dictionary of the current slot's file as last written; empty when none.
    static cocos2d::ValueMap (*savedEndGame)();
    // Sound and screen fade, then the house map at its opened door.
    static void (*goHome)();
    // Ends the run and shows the start-up scene.
    static void (*quitToStartUp)();
};
