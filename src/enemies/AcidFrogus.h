// The acid frog: stands, jumps or attacks by its behaviour records. Its attack opens a weapon box
// in front of it and spits three drops of acid; a jump ends when it lands, with a landing of its
// own, and a jump against a wall drops it straight down.
#pragma once

#include "actors/NeoEnnemi.h"
#include "enemies/ExtraColliders.h"

class AcidFrogus final : public NeoEnnemi {
public:
    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[5];
    // The attack's timed steps span this many frames of its animation (entry 1); the wait for the
    // animation's end covers the rest.
    static constexpr int kAttackFrames = 15;
    enum Sequence { StandSequence = 0, JumpSequence = 1, AttackSequence = 2 };

    static AcidFrogus* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    void updateBehaviour(float dt) override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void activate() override;
    void deactivate() override;
    void destroyObject() override;

    // Faces the heroine when she is within 180 px, else a side drawn at random; the moving
    // direction follows.
    void faceForStand();
    void setWeaponBoxEnabled(bool on);
    // Three drops of acid from the weapon box, away on the facing side.
    void spit();
    // The landing after a jump, run as the current action.
    void land();

    int lastSequence = -1;
    // The y it last stood at: how far below the obstacle probe looks for ground while in the air.
    float groundY = 0;

private:
    AcidFrogus() = default;
    using NeoEnnemi::initWithData;

    float frameCount(const std::string& animation);
    // Toward the heroine when she is closer than 120 px; the moving direction follows.
    void faceHeroNear();
    ExtraColliders extras;
};
