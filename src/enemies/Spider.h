// The spider: a small ground enemy that wanders back and forth, turns on the heroine as soon as she
// comes into the low strip around it, rushes past her and spits a lobbed drop of acid.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ForwardProbe.h"

#include <string>

class Spider final : public NeoEnnemi {
public:
    enum Plan { NoPlan = -1, WalkPlan = 0, RushPlan = 1, SpitPlan = 2 };
    // Its animations, in the order its behaviour knows them by.
    static const std::string animationNames[3];

    static Spider* create(cocos2d::ValueMap& data);
    ~Spider() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }

    // Heading and facing toward the heroine.
    void faceHero();
    // One drop of acid from about the middle of its body, lobbed the way it faces.
    void shoot();

    Collider* area = nullptr; // owning reference; never registered, only its rectangle is read
    int currentSequence = NoPlan;

private:
    Spider() = default;
    using NeoEnnemi::init;

    // The crobz's step check: a 20 px box ahead, a collectible no obstacle.
    ForwardProbe probe{this, {20, false}};
};
