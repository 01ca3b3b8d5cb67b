// Opacity tween; see SmoothFade.
#include "effects/SmoothFadeOut.h"

#include "actions/ActionCreate.h"

// Makes fades through create alone: clone passes the stored ends on as they are, reverse passes
// them swapped, and a new object results each time.
USING_NS_CC;

SmoothFadeOut* SmoothFadeOut::create(float duration, float from, float to) {
    auto* action = new (std::nothrow) SmoothFadeOut();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, from, to));
}

SmoothFadeOut* SmoothFadeOut::clone() const {
    return create(_duration, _from, _to);
}

SmoothFadeOut* SmoothFadeOut::reverse() const {
    return create(_duration, _to, _from);
}
