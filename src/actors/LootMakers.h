// The enemies' loot: the marbles and life orbs a beaten enemy drops are pick-ups, which live above
// the enemies' base in the layers, so the enemies reach them through these two makers. The object
// table installs them at start-up; with none installed (a program without the pick-ups) nothing drops.
#pragma once

#include "cocos2d.h"

class LootMakers final {
public:
    // Plain pointers, so they are set before any dynamic initialisation can run.
    using MarbleMaker = void (*)(cocos2d::Vec2 position, int bigChance, int zDepth);
    using LifeOrbMaker = void (*)(cocos2d::Vec2 position, bool big);
    static MarbleMaker marbleMaker;
    static LifeOrbMaker lifeOrbMaker;

    // A marble at `position`, big one time in `bigChance`, drawn at `zDepth`.
    static void dropMarble(cocos2d::Vec2 position, int bigChance, int zDepth);
    static void dropLifeOrb(cocos2d::Vec2 position, bool big);
};
