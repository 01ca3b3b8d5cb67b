// The big crystal: a slow crystal creature that wanders its floor a few dozen pixels at a time,
// turns toward the heroine when she is near, curls up when she comes down on it, and on death
// trembles for a second and bursts into eight spinning shards that fly off like shots.
#pragma once

#include "actors/NeoEnnemi.h"

class ForwardProbe;

class BigCrystal : public NeoEnnemi {
public:
    static constexpr float kFrameDelay = 0.04f;
    // The walking speed in px per second.
    static constexpr float kWalkSpeed = 12;

    static BigCrystal* create(cocos2d::ValueMap& data);
    ~BigCrystal() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void startDeath() override;
    void onActionFinished() override;
    void die() override;
    void reset() override;
    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    bool checkMove();
    // Whether the heroine at `heroPosition` with horizontal input `heroInput` counts as near.
    bool heroNear(cocos2d::Vec2 heroPosition, float heroInput) const;
    void startShake();
    void shakeStep();
    void burst();

    Collider* area = nullptr;   // owning reference, only its rectangle is tested
    Collider* topBox = nullptr; // owning reference, registered while in play
    int ownDirection = 1;
    bool playerWasFalling = false;
    bool dying = false;

protected:
    BigCrystal() = default;
    using NeoEnnemi::initWithData;

private:
    void registerTopBox(bool on);
    ForwardProbe* probe = nullptr;
};
