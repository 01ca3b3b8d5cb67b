// The vertical move that speeds up from rest (t^2).
#include "effects/AccelerateMove.h"

#include "actions/ActionCreate.h"

USING_NS_CC;

AccelerateMove* AccelerateMove::create(float duration, const Vec2& delta) {
    auto* action = new (std::nothrow) AccelerateMove();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, delta));
}

bool AccelerateMove::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

// Carries over only duration and distance, not the start position.
AccelerateMove* AccelerateMove::clone() const {
    return create(_duration, _delta);
}

// Also starts from rest, so it doesn't mirror the forward timing.
AccelerateMove* AccelerateMove::reverse() const {
    return create(_duration, -_delta);
}

// With _delta.y = 100, t = 0.5 gives 25 above the start and t = 1 the full 100.
Vec2 AccelerateMove::positionAt(float t) const {
    return Vec2(_startPosition.x, _startPosition.y + _delta.y * (t * t));
}
