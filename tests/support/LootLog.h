// A test's view of the enemies' loot: while a LootLog lives, every marble and life orb dropped is
// written down in order ("Bille::createAt 10 20 5 5", "LifeOrb::createAt 10 20 big") and then made
// by the maker the game installed, unless the test turned real marbles off.
#pragma once

#include "actors/LootMakers.h"

#include "cocos2d.h"

#include <cmath>
#include <string>
#include <vector>

class LootLog final {
public:
    LootLog() : marble(LootMakers::marbleMaker), lifeOrb(LootMakers::lifeOrbMaker) {
        calls().clear();
        nextMarble() = marble;
        nextLifeOrb() = lifeOrb;
        LootMakers::marbleMaker = [](cocos2d::Vec2 position, int bigChance, int zDepth) {
            calls().push_back("Bille::createAt " + coords(position) + " " + std::to_string(bigChance) + " " +
                              std::to_string(zDepth));
            if (nextMarble()) nextMarble()(position, bigChance, zDepth);
        };
        LootMakers::lifeOrbMaker = [](cocos2d::Vec2 position, bool big) {
            calls().push_back("LifeOrb::createAt " + coords(position) + (big ? " big" : " small"));
            if (nextLifeOrb()) nextLifeOrb()(position, big);
        };
    }
    ~LootLog() {
        LootMakers::marbleMaker = marble;
        LootMakers::lifeOrbMaker = lifeOrb;
        calls().clear();
    }
    LootLog(const LootLog&) = delete;
    LootLog& operator=(const LootLog&) = delete;

    // The drops in order since the log began or was last cleared.
    static std::vector<std::string>& calls() {
        static std::vector<std::string> log;
        return log;
    }
    // Whether dropped marbles are still made for real (they are by default); a real marble at a
    // death spot takes part in the room (shots burst on it), which some checks must keep out.
    void makeRealMarbles(bool on) { nextMarble() = on ? marble : nullptr; }

private:
    static std::string coords(cocos2d::Vec2 p) {
        return std::to_string(static_cast<int>(std::lround(p.x))) + " " +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
    static LootMakers::MarbleMaker& nextMarble() {
        static LootMakers::MarbleMaker maker = nullptr;
        return maker;
    }
    static LootMakers::LifeOrbMaker& nextLifeOrb() {
        static LootMakers::LifeOrbMaker maker = nullptr;
        return maker;
    }

    LootMakers::MarbleMaker marble;
    LootMakers::LifeOrbMaker lifeOrb;
};
