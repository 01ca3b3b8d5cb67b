// An animate that plays its animation from a given frame to the last one (grass blades bend from
// wherever their sway left them).
#pragma once

#include "cocos2d.h"

class CustomAnimate final : public cocos2d::Animate {
public:
    static CustomAnimate* create(cocos2d::Animation* animation, int startFrame);
    bool initWithAnimation(cocos2d::Animation* animation, int startFrame);

    int getStartFrame() const { return _startFrame; }

    CustomAnimate* clone() const override;
    // Starts as an Animate does, then jumps to the start frame.
    void startWithTarget(cocos2d::Node* target) override;

private:
    CustomAnimate() = default;

    int _startFrame = 0;
};
