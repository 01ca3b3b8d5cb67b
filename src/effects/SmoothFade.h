// The shared body of SmoothFadeIn and SmoothFadeOut: opacity from one value to another along the
// smoothstep curve. The start value is given, not read from the node, so a fade may jump first.
#pragma once

#include "cocos2d.h"

class SmoothFade : public cocos2d::ActionInterval {
public:
    bool initWithDuration(float duration, float from, float to);
    void update(float t) override;

    float getFrom() const { return _from; }
    float getTo() const { return _to; }

protected:
    SmoothFade() = default;

    float _from = 0.0f;
    float _to = 0.0f;
};
