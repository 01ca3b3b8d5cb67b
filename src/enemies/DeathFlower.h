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

    void facePlayer();
    // One seed from just above the flower.
    void shoot();

private:
    // The names of its animations, in the order its behaviour knows them by.
    static const std::string animationNames[1];
    DeathFlower() = default;
    using NeoEnnemi::init;

    bool onScreen() const;
};
