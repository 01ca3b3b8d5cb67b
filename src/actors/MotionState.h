// The guard box shared by the heroine and the enemies: whether it is up, how much of a blow it
// absorbs, its size and centre in room coordinates, and the side it faces.
#pragma once

#include "cocos2d.h"

struct MotionState {
    bool guardUp = false;
    int guardStrength = 0;
    cocos2d::Vec2 guardSize;
    cocos2d::Vec2 guardCentre;
    // 0 faces left, 1 right, anything else neither.
    int guardFacingRight = 4;
};
