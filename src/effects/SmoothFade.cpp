// The smoothstep opacity tween.
#include "effects/SmoothFade.h"

#include "effects/Smoothstep.h"

#include <algorithm>

USING_NS_CC;

bool SmoothFade::initWithDuration(float duration, float from, float to) {
    ActionInterval::initWithDuration(duration);
    _from = from;
    _to = to;
    return true;
}

void SmoothFade::update(float t) {
    if (!_target) return;
    const float value = _from + (_to - _from) * pingPongSmoothstep(t, 0.0f, 1.0f);
    // Truncated; values given outside the byte range stop at its ends.
    _target->setOpacity(static_cast<GLubyte>(std::clamp(static_cast<int>(value), 0, 255)));
}
