// Recording stand-ins for the pick-ups and the arena's kill count.
#include "actors/EnemyStandIns.h"

#include <cmath>

std::vector<std::string> EnemyStandIns::calls;

namespace {
std::string coords(cocos2d::Vec2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + " " + std::to_string(static_cast<int>(std::lround(p.y)));
}
} // namespace

void EnemyStandIns::createMarble(cocos2d::Vec2 position, int bigChance, int zDepth) {
    calls.push_back("Bille::createAt " + coords(position) + " " + std::to_string(bigChance) + " " +
                    std::to_string(zDepth));
}

void EnemyStandIns::createLifeOrb(cocos2d::Vec2 position, bool big) {
    calls.push_back("LifeOrb::createAt " + coords(position) + (big ? " big" : " small"));
}

void EnemyStandIns::addKill() { calls.push_back("KillEnnemiesEvent::addKill"); }

void EnemyStandIns::createDebris(const std::string& sheet, cocos2d::Vec2 position) {
    calls.push_back("DestructibleFX::create " + sheet + " " + coords(position));
}
