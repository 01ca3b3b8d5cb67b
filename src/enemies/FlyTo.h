// A flight to a point along a curve: the straight way there, bowed sideways by up to a quarter of
// its length at the middle and straight again at both ends. The point kHeroTarget stands for the
// heroine, looked up when the flight starts. Outside moves of the node carry the way along.
#pragma once

#include "effects/StackedMove.h"

class FlyTo final : public StackedMove {
public:
    // Stands for the heroine's position at the start of the flight.
    static const cocos2d::Vec2 kHeroTarget;

    static FlyTo* create(float duration, const cocos2d::Vec2& target);
    bool initWithDuration(float duration, const cocos2d::Vec2& target);

    void startWithTarget(cocos2d::Node* node) override;
    FlyTo* clone() const override;
    // The bat never flies a flight backwards: the same flight.
    FlyTo* reverse() const override;

private:
    FlyTo() = default;
    cocos2d::Vec2 positionAt(float t) const override;

    cocos2d::Vec2 _goal;
    cocos2d::Vec2 _delta;
    cocos2d::Vec2 _bulge;
};
