// An opacity tween from one value to another along the smoothstep curve. SmoothFadeIn and
// SmoothFadeOut do the same; the name only tells the reader which way the caller fades.
#pragma once

#include "effects/SmoothFade.h"

class SmoothFadeOut final : public SmoothFade {
public:
    static SmoothFadeOut* create(float duration, float from, float to);

    SmoothFadeOut* clone() const override;
    // The same fade the other way (from and to swapped).
    SmoothFadeOut* reverse() const override;

private:
    SmoothFadeOut() = default;
};
