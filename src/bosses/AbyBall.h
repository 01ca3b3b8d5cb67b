// The light ball of Abyssiar: an EnergyBall at 0.8 of the velocity it is given, always spinning,
// leaving a small life orb now and then.
#pragma once

#include "bosses/EnergyBall.h"

class AbyBall final : public EnergyBall {
public:
    static AbyBall* create(cocos2d::Vec2 start, cocos2d::Vec2 velocity);
    virtual bool initWithVelocity(cocos2d::Vec2 start, cocos2d::Vec2 velocity);

private:
    AbyBall() = default;
    void dropLifeOrb(int chance) override;
};
