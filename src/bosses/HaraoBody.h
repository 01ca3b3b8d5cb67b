// One segment of Harao's body: it follows the head's route, hurts the heroine who touches it and
// turns her sword away; it has no life. At the end of the fight it collapses and takes the room's
// dark and light heads with it.
#pragma once

#include "actors/HitZonePowered.h"

class PlayerObject;

class HaraoBody final : public HitZonePowered {
public:
    static HaraoBody* create();

    bool init() override;
    void update(float dt) override;
    void onTriggerEnter(ContactInfo& contact) override;

    void resetPathIndex() { pathIndex = 0; }
    void advancePathIndex() { ++pathIndex; }
    void setPathIndex(int value) { pathIndex = value; }
    void collapse();
    void whiten();

    // The index, in the head's route, of the cell the segment moves to; 0 before it has set out.
    int pathIndex = 0;
    PlayerObject* player = nullptr; // not owned

private:
    HaraoBody() = default;
    using HitZonePowered::init;
};
