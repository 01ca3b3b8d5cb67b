// An opacity tween from one value to another along the smoothstep curve. SmoothFadeIn and
// SmoothFadeOut do the same; the name only tells the reader which way the caller fades.
#pragma once

#include "effects/SmoothFade.h"

class SmoothFadeIn final : public SmoothFade {
public:
    static SmoothFadeIn* create(float duration, float from, float to);

    SmoothFadeIn* clone() const override;
    // The same fade the other way (from and to swapped).
    SmoothFadeIn* reverse() const override;

private:
    SmoothFadeIn() = default;
};
