// The big crystal: a slow crystal creature that wanders its floor a few dozen pixels at a time,
// turns toward the heroine when she is near, curls up when she comes down on it, and on death
// trembles for a second and bursts into eight spinning shards that fly off like shots.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ForwardProbe.h"

#include <string>

class BigCrystal : public NeoEnnemi {
public:
    static constexpr float kFrameDelay = 0.04f;
    // The walking speed in px per second.
    static constexpr float kWalkSpeed = 12;
    // The 26 px box ahead; unlike the knights', it is stopped by a collectible.
    static constexpr ForwardProbe::Settings kProbe{26, true};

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

    // The crystal's make, shared with the double spike: a body that only makes it fall, the 26 x 34
    // main collider and hit box named and tagged `name`, the listed hazards, and its numbers.
    static void setUpCrystalBody(NeoEnnemi* enemy, const std::string& name);
    // The trembling death, shared with the double spike: the sprite's animation stops; 0.1 s later
    // `enemy` stops colliding and falling and trembles for a second; then it bursts into shards that
    // each burst with `impact` on contact, and the ordinary death follows.
    static void dieTrembling(NeoEnnemi* enemy, const std::string& impact);
    // 20 times, 0.05 s apart, the sprite shifted by up to 2 px each way.
    static void startShake(NeoEnnemi* enemy);
    static void shakeStep(NeoEnnemi* enemy);
    // Eight spinning shards thrown up and to both sides (never more than five draws to one side
    // before the rest go the other way); they fly and hurt like shots.
    static void burst(NeoEnnemi* enemy, const std::string& impact);

    Collider* area = nullptr;   // owning reference, only its rectangle is tested
    Collider* topBox = nullptr; // owning reference, registered while in play
    int ownDirection = 1;
    bool playerWasFalling = false;
    bool dying = false;

protected:
    BigCrystal() = default;
    using NeoEnnemi::initWithData;

private:
    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[3];
    void registerTopBox(bool on);
    ForwardProbe probe{this, kProbe};
};
