// The ease-out glide to a point.
#include "effects/SmoothMove.h"

#include "actions/ActionCreate.h"

USING_NS_CC;

SmoothMove* SmoothMove::create(float duration, const Vec2& target) {
    auto* action = new (std::nothrow) SmoothMove();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, target));
}

bool SmoothMove::initWithDuration(float duration, const Vec2& target) {
    ActionInterval::initWithDuration(duration);
    _target = target;
    return true;
}

SmoothMove* SmoothMove::clone() const {
    return create(_duration, _target);
}

SmoothMove* SmoothMove::reverse() const {
    return nullptr;
}

Vec2 SmoothMove::positionAt(float t) const {
    // The end is the target itself, not a sum that rounding could leave a hair short.
    if (t >= 1.0f) return _target;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    return _startPosition + (_target - _startPosition) * eased;
}
