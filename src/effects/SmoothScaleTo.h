// A uniform scale tween from one value to another along the smoothstep curve. The start value is
// given, not read from the node.
#pragma once

#include "cocos2d.h"

class SmoothScaleTo final : public cocos2d::ActionInterval {
public:
    static SmoothScaleTo* create(float duration, float from, float to);
    bool initWithDuration(float duration, float from, float to);

    SmoothScaleTo* clone() const override;
    // The same tween the other way (from and to swapped).
    SmoothScaleTo* reverse() const override;
    void update(float t) override;

private:
    SmoothScaleTo() = default;

    float _from = 1.0f;
    float _to = 1.0f;
};
