// The blood glob: the flying glob that lets a small soul drop fall straight down every 1.5 s.
#pragma once

#include "enemies/FlyingGlob.h"

class SoulProjectile;

class FlyingBloodGlob final : public FlyingGlob {
public:
    static constexpr float kShotInterval = 1.5f;

    static FlyingBloodGlob* create(cocos2d::ValueMap& data, LightingShader* lighting);

    bool init() override;
    void updateBehaviour(float dt) override;
    // One soul drop, 4 px below the glob; the room keeps it, the glob does not.
    SoulProjectile* shoot();

    float shotTimer = 0;

private:
    FlyingBloodGlob();
};
