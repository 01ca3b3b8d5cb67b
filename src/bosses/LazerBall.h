// The electric ball of Anguis: an EnergyBall at the velocity it is given that its boss stages (shown
// growing, charged, shaken, thrown at the heroine or sent to a point). It can wait still and unseen,
// and then bursts on no wall.
#pragma once

#include "bosses/EnergyBall.h"

class LazerBall final : public EnergyBall {
public:
    static LazerBall* create(cocos2d::Vec2 start, cocos2d::Vec2 velocity);
    virtual bool initWithVelocity(cocos2d::Vec2 start, cocos2d::Vec2 velocity);

    void update(float dt) override;

    void shake(float seconds);
    void setShaking(bool on) { shaking = on; }
    void launchAtHero(float k);
    void launchAtHeroByDistance(float k);
    void launchAtHeroWithAngle(float k, float angleOffset);
    void flyTo(float duration, cocos2d::Vec2 target);
    void appear();
    void charge();

    bool spinning = true;
    bool shaking = false;
    bool burstOnWall = true;

private:
    LazerBall() = default;
    bool burstsOnWall() const override;
    void dropLifeOrb(int chance) override;
    // The body moving again, at the velocity given.
    void launch(cocos2d::Vec2 velocity);
    void wakeBody();
};
