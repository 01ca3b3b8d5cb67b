// The shared update of the stacking moves.
#include "effects/StackedMove.h"

// Remembers the place it last set, so that an update can tell outside movement from its own.
USING_NS_CC;

void StackedMove::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void StackedMove::update(float t) {
    if (!_target) return;
    const Vec2 current = _target->getPosition();
    // Left at x 10 and found at 13, the start shifts by 3.
    _startPosition += current - _previousPosition;
    const Vec2 next = positionAt(t);
    _previousPosition = next;
    _target->setPosition(next);
}
