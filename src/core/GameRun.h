// What the services below the run ask of the running game run: its HUD place and the way back to
// the library. The run at the top of the game implements it, so nothing below includes the run.
#pragma once

#include "cocos2d.h"

class GameRun {
public:
    // The running game run, or null when none was created in this process.
    static GameRun* running();

    // The node the HUD's notices are put on; null before the HUD is attached.
    virtual cocos2d::Node* hudPlace() const = 0;
    // The covered move back to the library's start point.
    virtual void returnToLibrary() = 0;

protected:
    GameRun() = default;
    ~GameRun() = default;
};
