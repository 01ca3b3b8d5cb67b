// The arena: when she steps into its area every magical door of the room closes, and the doors
// open again on the kill that brings the room's count to the map's target. Nothing of it is saved:
// a map loaded again starts with a fresh arena.
#pragma once

#include "actors/ArenaLock.h"
#include "actors/GameObject.h"
#include "actors/StandingTrigger.h"

#include <vector>

class MagicalDoor;

class KillEnnemiesEvent final : public GameObject, public ArenaLock, public StandingTrigger {
public:
    static KillEnnemiesEvent* create(cocos2d::ValueMap& data);

    // "SpriteSize" (the area, centred on the object) and "KillsCount".
    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // Re-entry into the built room: armed again; the count, the doors and a win are kept.
    void reset() override;
    // Both do nothing once the arena is won.
    void activate() override;
    void deactivate() override;

    void start() override;
    void addKill() override;
    void heroineStands() override { start(); }

    std::vector<MagicalDoor*> doors; // closed by the last start; the room owns them
    bool armed = true;
    bool done = false;
    int killsCount = 0;
    int kills = 0;

private:
    KillEnnemiesEvent() = default;
    void openDoors();
};
