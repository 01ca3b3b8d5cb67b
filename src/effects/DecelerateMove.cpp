// The vertical move that slows down to a stop (2t - t^2).
#include "effects/DecelerateMove.h"

#include "actions/ActionCreate.h"

// Supplies the eased vertical path for a StackedMove; the position is computed from the start
// point and progress alone.
USING_NS_CC;

DecelerateMove* DecelerateMove::create(float duration, const Vec2& delta) {
    auto* action = new (std::nothrow) DecelerateMove();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, delta));
}

bool DecelerateMove::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

DecelerateMove* DecelerateMove::clone() const {
    return create(_duration, _delta);
}

DecelerateMove* DecelerateMove::reverse() const {
    return create(_duration, -_delta);
}

Vec2 DecelerateMove::positionAt(float t) const {
    // With delta.y = 40 the node is 30 up at t = 0.5 and 40 up at t = 1.
    return Vec2(_startPosition.x, _startPosition.y + _delta.y * (2.0f * t - t * t));
}
