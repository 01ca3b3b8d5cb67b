// The enemies' loot handed to the pick-ups.
#include "actors/EnemyStandIns.h"


#include <cmath>

// Writes each loot request to calls, in order, before handing it to the installed maker, so a
// request without a maker is still recorded.
USING_NS_CC;

std::vector<std::string> EnemyStandIns::calls;
EnemyStandIns::MarbleMaker EnemyStandIns::marbleMaker = nullptr;
EnemyStandIns::LifeOrbMaker EnemyStandIns::lifeOrbMaker = nullptr;

namespace {
std::string coords(cocos2d::Vec2 p) {
    // Nearest whole numbers, halves away from zero: (10.4, -2.5) becomes "10 -3".
    return std::to_string(static_cast<int>(std::lround(p.x))) + " " + std::to_string(static_cast<int>(std::lround(p.y)));
}
} // namespace

void EnemyStandIns::createMarble(cocos2d::Vec2 position, int bigChance, int zDepth) {
    calls.push_back("Bille::createAt " + coords(position) + " " + std::to_string(bigChance) + " " +
                    std::to_string(zDepth));
    if (marbleMaker) marbleMaker(position, bigChance, zDepth);
}

void EnemyStandIns::createLifeOrb(cocos2d::Vec2 position, bool big) {
    calls.push_back("LifeOrb::createAt " + coords(position) + (big ? " big" : " small"));
    if (lifeOrbMaker) lifeOrbMaker(position, big);
}
