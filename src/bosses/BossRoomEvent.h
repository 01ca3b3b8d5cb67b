// The boss arena: an invisible area of a boss room. The first time the heroine stands in it, it walks
// her into the arena, shuts the room's magical doors, starts the boss's fight and its music and puts
// the camera in its arena mode; the beaten boss calls endFight, which opens the doors again. It keeps
// in the progress state whether the fight is won and where the reward lies, and whether it was taken.
#pragma once

#include "actors/GameObject.h"
#include "actors/StandingTrigger.h"

#include <string>
#include <vector>

class Boss;
class MagicalDoor;
class PlayerObject;

class BossRoomEvent final : public GameObject, public StandingTrigger {
public:
    static BossRoomEvent* create(cocos2d::ValueMap& data);

    // "SpriteSize" (the area), "BossMusic" ("x-Battle" when absent), "RestoreZik" (true when absent).
    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    // The heroine's death in the room: a started fight that is not won is armed again.
    void reset() override;
    void activate() override;
    void deactivate() override;
    void saveState(cocos2d::ValueMap& roomState) override;
    void loadState(cocos2d::ValueMap& roomState) override;

    void heroineStands() override { startEvent(); }
    int startEvent();
    void startFight();
    void endFight();
    void setDoorsClosed(bool closed);

    PlayerObject* player = nullptr;  // not owning
    std::vector<MagicalDoor*> doors; // not owning: the room's
    Boss* boss = nullptr;            // not owning: the room's
    bool armed = true;
    bool done = false;
    std::string bossMusic = "x-Battle";
    bool restoreMusic = true;

private:
    BossRoomEvent() = default;
    // The first object typed "Boss" of the current room; null, with a log line, when it has none.
    Boss* findRoomBoss() const;
    // Whether the sound engine plays the music named bossMusic now.
    bool bossMusicPlays() const;
};
