// The game run: the layer that holds a game's progress state and carries the heroine through maps.
// For now only the marker of a running game run, which decides how saves are written.
#pragma once

#include "2d/Layer.h"

class Brambleway : public cocos2d::Layer {
public:
    // The running game run, or null when none was created in this process.
    static Brambleway* current;
};
