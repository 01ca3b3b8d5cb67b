// The death flower: a rooted plant that turns to face the heroine, waits, and spits a burst of
// five seeds in an arc toward her; the seeds fall and burst when they come down on something.
#pragma once

#include "actors/NeoEnnemi.h"

class DeathFlower final : public NeoEnnemi {
public:
    // The tag of an action some flowers run on their sprite, ended with every plan.
    static constexpr int kSpriteEffectTag = 444;

    static DeathFlower* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void stopCurrentAction() override;

    void facePlayer() { faceHero(this); }
    // One seed from just above the flower.
    void shoot();

    // What the rooted shooters and the shelled walkers share with the flower: facing the heroine
    // (+1 when she is right of `self`, else -1), ending the current plan along with the sprite's
    // effect (tag 444) and tint, and whether `self`'s box lies close enough to the camera to be
    // heard (within 320 / zoom across and 180 / zoom up or down, from its near edge).
    static void faceHero(NonPlayable* self);
    static void stopPlanAndEffect(NonPlayable* self);
    static bool onScreen(const GameObject* self);

private:
    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[1];
    DeathFlower() = default;
    using NeoEnnemi::init;
};
