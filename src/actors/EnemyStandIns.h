// What enemies ask of the pick-ups above them (the marbles and life orbs they drop): each request
// is recorded in order, and tests read it. The loot is made for real by the makers the pick-ups
// install.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class EnemyStandIns final {
public:
    // e.g. "Bille::createAt 10 20 5 5", "LifeOrb::createAt 10 20 big".
    static std::vector<std::string> calls;
    static void reset() { calls.clear(); }

    // The pick-ups live above the enemies' base; the object table installs these at start-up.
    // Plain pointers, so they are set before any dynamic initialisation can run.
    using MarbleMaker = void (*)(cocos2d::Vec2 position, int bigChance, int zDepth);
    using LifeOrbMaker = void (*)(cocos2d::Vec2 position, bool big);
    static MarbleMaker marbleMaker;
    static LifeOrbMaker lifeOrbMaker;

    static void createMarble(cocos2d::Vec2 position, int bigChance, int zDepth);
    static void createLifeOrb(cocos2d::Vec2 position, bool big);
};
