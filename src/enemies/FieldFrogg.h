// The field frog: it sits (turning to the heroine when she is near), leaps forward in a low or a
// high arc and lands with an impact, or lashes out with a short-lived weapon box in front of it.
// In the air it keeps its drift only while ground lies ahead and no hazard.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ExtraColliders.h"
#include "enemies/Leap.h"

#include <string>

class FieldFrogg final : public NeoEnnemi {
public:
    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[5];
    // The attack's timed steps span this many frames of its animation (entry 1); the wait for the
    // animation's end covers the rest.
    static constexpr int kAttackFrames = 15;
    enum Sequence { NoSequence = -1, SitSequence = 0, JumpSequence = 1, AttackSequence = 2 };

    static FieldFrogg* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    // Toward the heroine within 120 px, else a side drawn at random; the heading follows.
    void chooseFacing();
    // The weapon box placed at the frog (it stays there until switched again) and switched.
    void setWeaponActive(bool on);
    // The landing after a jump, run as the current action.
    void land();
    // Whether it may keep drifting forward in the air.
    bool checkMove();

    int currentSequence = NoSequence;
    float jumpStartY = 0;

private:
    FieldFrogg() = default;
    using NeoEnnemi::initWithData;

    Leap::Names hopNames() const;
    ExtraColliders extras;
};
