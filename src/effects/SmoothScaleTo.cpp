// The smoothstep scale tween.
#include "effects/SmoothScaleTo.h"

#include "actions/ActionCreate.h"
#include "effects/Smoothstep.h"

// Sets the node's scale on each update from two stored ends, with the progress bent by the
// smoothstep; clone and reverse build new tweens through create.
USING_NS_CC;

SmoothScaleTo* SmoothScaleTo::create(float duration, float from, float to) {
    auto* action = new (std::nothrow) SmoothScaleTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, from, to));
}

bool SmoothScaleTo::initWithDuration(float duration, float from, float to) {
    ActionInterval::initWithDuration(duration);
    _from = from;
    _to = to;
    return true;
}

SmoothScaleTo* SmoothScaleTo::clone() const {
    return create(_duration, _from, _to);
}

SmoothScaleTo* SmoothScaleTo::reverse() const {
    return create(_duration, _to, _from);
}

void SmoothScaleTo::update(float t) {
    // Half way the curve gives 0.5, so a tween from 1 to 2 stands at 1.5.
    if (_target) _target->setScale(_from + (_to - _from) * pingPongSmoothstep(t, 0.0f, 1.0f));
}
