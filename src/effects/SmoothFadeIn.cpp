// Opacity tween; see SmoothFade.
#include "effects/SmoothFadeIn.h"

#include "actions/ActionCreate.h"

// Builds the fade and its copies by one path: create allocates and initialises, and clone and
// reverse call it with the stored duration and ends.
USING_NS_CC;

SmoothFadeIn* SmoothFadeIn::create(float duration, float from, float to) {
    auto* action = new (std::nothrow) SmoothFadeIn();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, from, to));
}

SmoothFadeIn* SmoothFadeIn::clone() const {
    return create(_duration, _from, _to);
}

SmoothFadeIn* SmoothFadeIn::reverse() const {
    return create(_duration, _to, _from);
}
