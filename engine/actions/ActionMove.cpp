// Moves and jumps that add up with every other movement of their target.
#include "actions/ActionMove.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"

#include <cmath>
#include <new>

namespace cocos2d {

// --- MoveBy ----------------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    // Allocation failure gives null here instead of throwing, and the && on the next line keeps
    // init from being called on that null.
    MoveBy* action = new (std::nothrow) MoveBy();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, deltaPosition));
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    return true;
}

// Copies the settings only; the copy takes its own start position when it is started.
MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _positionDelta); }

// The way back is relative too: it leaves from wherever the target stands when the reverse starts,
// not from this action's end point.
MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_positionDelta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update finds no outside movement to carry along.
    _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since the last step shifts the whole path.
    _startPosition += _target->getPosition() - _previousPosition;
    // Computed from the start rather than added step by step, so rounding does not pile up. From
    // (0, 0) with delta (10, 0), t = 0.5 gives (5, 0); if something else then moves the node by
    // (0, 3), the start becomes (0, 3) and t = 1 gives (10, 3).
    const Vec2 position = _startPosition + _positionDelta * t;
    _target->setPosition(position);
    // The next step subtracts this from the node's position; without it the action's own movement
    // would count as outside movement and be added twice.
    _previousPosition = position;
}

// --- MoveTo ----------------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* action = new (std::nothrow) MoveTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _endPosition); }

MoveTo* MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Replaces the delta on every start, and MoveBy::update does the rest. From (2, 0) to (10, 0)
    // the delta is (8, 0); movement by others during the action still shifts the end point away
    // from the given position.
    _positionDelta = _endPosition - target->getPosition();
}

// --- JumpBy ----------------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& deltaPosition, float height, int jumps) {
    JumpBy* action = new (std::nothrow) JumpBy();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, deltaPosition, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& deltaPosition, float height, int jumps) {
    // Zero is allowed: the hop term is then 0 throughout, leaving a straight move by the delta.
    CC_GUARD(jumps >= 0, false, "JumpBy: the number of jumps cannot be negative");
    ActionInterval::initWithDuration(duration);
    _delta = deltaPosition;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }

// Only the delta is negated; the height keeps its sign, so the hops of the way back still rise.
JumpBy* JumpBy::reverse() const { return JumpBy::create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previousPosition = _startPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Each hop is a parabola over its share of the time: 0 at both ends, `height` in the middle.
    const float frac = std::fmod(t * _jumps, 1.0f);
    // With height 40 and 2 jumps, t = 0.25 gives frac 0.5 and a hop of 40 * 4 * 0.25 = 40, on top
    // of a quarter of the delta's y. At t = 1 frac wraps to 0, so the jump lands exactly on the
    // delta.
    const float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * t;
    const float x = _delta.x * t;
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 position = _startPosition + Vec2(x, y);
    _target->setPosition(position);
    _previousPosition = position;
}

// --- JumpTo ----------------------------------------------------------------------------------------------

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    JumpTo* action = new (std::nothrow) JumpTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, position, height, jumps));
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // The zero delta only holds the place until the start, when the target's position is known.
    if (!JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps)) return false;
    _endPosition = position;
    return true;
}

JumpTo* JumpTo::clone() const { return JumpTo::create(_duration, _endPosition, _height, _jumps); }

JumpTo* JumpTo::reverse() const { return nullptr; }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Reads the start position that JumpBy::startWithTarget has just recorded, so the base call
    // must come first.
    _delta = _endPosition - _startPosition;
}

} // namespace cocos2d
