// The crobz: a small crawler that paces its floor in 60 px steps, turning at walls and ledges, and
// when the heroine comes into the low strip around it, crouches briefly and rushes past her.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/BlueKnight.h"
#include "enemies/ForwardProbe.h"

class Crobz final : public NeoEnnemi {
public:
    enum Plan { WalkPlan = 0, RushPlan = 1 };

    static Crobz* create(cocos2d::ValueMap& data);
    ~Crobz() override;

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }

    bool checkMove() { return probe.check(this); }
    // Whether the heroine's hit box lies in the strip, the strip first brought to the crobz.
    bool playerInArea();

    Collider* area = nullptr; // owning reference; never registered, only its rectangle is read
    int selectedSequence = -1;

private:
    // The names of its animations, in the order its behaviour knows them by; each is stored and
    // drawn under the prefixed name.
    static const std::string animationNames[2];
    static std::string animationName(int entry) { return "crobz_" + animationNames[entry]; }
    Crobz() = default;
    using NeoEnnemi::init;

    // The knight's step check with a lower box ahead, 20 px for its low body.
    ForwardProbe probe{this, {20, BlueKnight::kProbe.collectiblesBlock}};
};
