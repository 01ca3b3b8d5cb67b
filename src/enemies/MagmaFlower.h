// The magma flower: a rooted flower that turns toward the heroine, waits, then spits five burning
// souls in short succession toward the side it faces, one of them (drawn at random) a big one.
// The souls fly in a low arc and burst where they come down.
#pragma once

#include "actors/NeoEnnemi.h"

class MagmaFlower final : public NeoEnnemi {
public:
    static MagmaFlower* create(cocos2d::ValueMap& data);

    bool initWithData(cocos2d::ValueMap& data) override;
    bool init() override;
    void think() override;
    void onActionFinished() override { nextAction(); }
    void stopCurrentAction() override;

    // One soul from just above the flower, big or small.
    void shoot(bool big);

    static const std::string animationNames[1];
    static constexpr float kShotGap = 0.155f;
    static constexpr int kShots = 5;

private:
    MagmaFlower() = default;
    using NeoEnnemi::init;
};
