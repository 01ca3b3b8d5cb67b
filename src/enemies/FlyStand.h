// A short hover: 1.1 clockwise turns on a circle of 8 px, its centre 8 px up and 8 px back toward
// the flyer's home spot, starting at the angle that leads on into the way home.
#pragma once

#include "cocos2d.h"

class FlyStand final : public cocos2d::ActionInterval {
public:
    static FlyStand* create(float duration);

    void startWithTarget(cocos2d::Node* node) override;
    void update(float t) override;
    FlyStand* clone() const override;
    FlyStand* reverse() const override;

    cocos2d::Vec2 getCentre() const { return _centre; }
    float getStartAngle() const { return _startAngle; }

private:
    FlyStand() = default;

    cocos2d::Vec2 _centre;
    float _startAngle = 0;
};
