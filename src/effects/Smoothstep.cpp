// The folded smoothstep.
#include "effects/Smoothstep.h"

#include <algorithm>
#include <cmath>

float pingPongSmoothstep(float x, float edge0, float edge1) {
    if (!std::isfinite(x)) return 0.0f;
    // An empty or reversed range cannot be folded: a fade of no length is over at once.
    if (!(edge1 > edge0)) return x < edge0 ? 0.0f : 1.0f;

    const double range = static_cast<double>(edge1) - static_cast<double>(edge0);
    double value = x;
    double folds = 0.0;
    if (value > edge1) {
        // As many whole ranges as bring x back to edge1 or below; counted in one step so that a
        // large x cannot keep the caller waiting.
        folds = std::ceil((value - edge1) / range);
        value -= folds * range;
    }
    const double f = std::clamp((value - edge0) / range, 0.0, 1.0);
    const double s = (3.0 - 2.0 * f) * f * f;
    const bool odd = std::fmod(folds, 2.0) != 0.0;
    return static_cast<float>(odd ? 1.0 - s : s);
}
