// The eased move toward a point.
#include "effects/SmoothyMoveTo.h"

#include "actions/ActionCreate.h"
#include "effects/Smoothstep.h"

// Turns a target point into a distance when the move starts, then follows the smoothstep over that
// distance from the start point kept by StackedMove.
USING_NS_CC;

SmoothyMoveTo* SmoothyMoveTo::create(float duration, const Vec2& target) {
    auto* action = new (std::nothrow) SmoothyMoveTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, target));
}

bool SmoothyMoveTo::initWithDuration(float duration, const Vec2& target) {
    ActionInterval::initWithDuration(duration);
    _target = target;
    return true;
}

SmoothyMoveTo* SmoothyMoveTo::clone() const {
    return create(_duration, _target);
}

SmoothyMoveTo* SmoothyMoveTo::reverse() const {
    return nullptr;
}

void SmoothyMoveTo::startWithTarget(Node* target) {
    StackedMove::startWithTarget(target);
    // The base call must come first, since it sets _startPosition. Here _target is the point,
    // hiding the engine's node pointer of the same name.
    _delta = _target - _startPosition;
}

Vec2 SmoothyMoveTo::positionAt(float t) const {
    return _startPosition + _delta * pingPongSmoothstep(t, 0.0f, 1.0f);
}
