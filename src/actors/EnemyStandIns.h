// What enemies ask of parts of the game that are not built yet (the marbles and life orbs they
// drop, the arena event that counts kills, the debris of a burst shot): each request is recorded in order, and tests read it.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class EnemyStandIns final {
public:
    // e.g. "Bille::createAt 10 20 5 5", "LifeOrb::createAt 10 20 big", "KillEnnemiesEvent::addKill".
    static std::vector<std::string> calls;
    static void reset() { calls.clear(); }

    static void createMarble(cocos2d::Vec2 position, int bigChance, int zDepth);
    static void createLifeOrb(cocos2d::Vec2 position, bool big);
    static void addKill();
    // The debris a shot leaves when it bursts: "DestructibleFX::create <sheet> x y".
    static void createDebris(const std::string& sheet, cocos2d::Vec2 position);
};
