// The eased move by a distance.
#include "effects/SmoothyMove.h"

#include "actions/ActionCreate.h"
#include "effects/Smoothstep.h"

// Supplies the curve for StackedMove, which calls positionAt on each update and places the node
// there; create stores the distance, and reverse negates it.
USING_NS_CC;

SmoothyMove* SmoothyMove::create(float duration, const Vec2& delta) {
    auto* action = new (std::nothrow) SmoothyMove();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, delta));
}

bool SmoothyMove::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

SmoothyMove* SmoothyMove::clone() const {
    return create(_duration, _delta);
}

SmoothyMove* SmoothyMove::reverse() const {
    return create(_duration, -_delta);
}

Vec2 SmoothyMove::positionAt(float t) const {
    // At t 0.25 the curve gives 0.15625, so a distance of 64 has covered 10.
    return _startPosition + _delta * pingPongSmoothstep(t, 0.0f, 1.0f);
}
