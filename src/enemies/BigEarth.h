// The double spike: a slow earth creature that wanders its floor a few dozen pixels at a time,
// turns toward the heroine when she is near, and fires volleys of twelve shots straight ahead. On
// death it trembles for a second and bursts into spinning shards.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/BigCrystal.h"
#include "enemies/ForwardProbe.h"

class BigEarth final : public NeoEnnemi {
public:
    enum Plan { StandWalk = 0, WalkOnly = 1, TurnWalk = 2, TurnAttack = 3 };

    static BigEarth* create(cocos2d::ValueMap& data);
    ~BigEarth() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    // Ends a plan and makes the next, unless it is dying.
    void onActionFinished() override;
    void startDeath() override;

    // One shot straight ahead of the way it faces.
    void shoot();
    bool checkMove() { return probe.check(this); }
    // Whether the heroine's hit box lies in the awareness area.
    bool playerInArea();

    Collider* area = nullptr; // owning reference; never registered, only its rectangle is read
    bool dying = false;
    int selectedSequence = -1;

private:
    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[2];
    BigEarth() = default;
    using NeoEnnemi::init;

    // The crystal's step check.
    ForwardProbe probe{this, BigCrystal::kProbe};
};
