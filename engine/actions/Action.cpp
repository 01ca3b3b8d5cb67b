// Default behaviour shared by all actions, Speed and Follow.
#include "actions/Action.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"
#include "actions/ActionInterval.h"
#include "base/Director.h"

#include <algorithm>

namespace cocos2d {

// Supplies the target bookkeeping and empty frame methods that actions inherit, and two actions
// built on them. Speed forwards its calls to an inner action and scales the frame time on the way;
// Follow ignores the frame time and places its target anew from the followed node's position at
// each step. Both retain the object they work with until they are destroyed, whereas targets are
// plain pointers that are not retained.
void Action::startWithTarget(Node* target) { _originalTarget = _target = target; }

// The original target is kept; only the current one is cleared.
void Action::stop() { _target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

// --- Speed -------------------------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    Speed* result = new (std::nothrow) Speed();
    return autoreleaseIfInit(result, result && result->initWithAction(action, speed));
}

Speed::~Speed() { CC_SAFE_RELEASE(_innerAction); }

bool Speed::initWithAction(ActionInterval* action, float speed) {
    // On failure _innerAction is still null, which the destructor accepts when create deletes the
    // object.
    CC_GUARD(action, false, "Speed needs an action");
    action->retain();
    _innerAction = action;
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) {
    // Null is ignored because the other methods use _innerAction unchecked.
    if (action == _innerAction || !action) return;
    // Retaining first matters: releasing the old action could free the new one if the old one held
    // its last reference.
    action->retain();
    CC_SAFE_RELEASE(_innerAction);
    _innerAction = action;
}

// The inner action is cloned as well, so the two copies do not share progress.
Speed* Speed::clone() const { return Speed::create(_innerAction->clone(), _speed); }

Speed* Speed::reverse() const {
    ActionInterval* reversed = _innerAction->reverse();
    return reversed ? Speed::create(reversed, _speed) : nullptr;
}

bool Speed::isDone() const { return _innerAction->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Speed::stop() {
    _innerAction->stop();
    Action::stop();
}

// At speed 2 a frame of 0.5 s advances the inner action by 1 s, so a 4 s action takes 2 s. Speed 0
// holds it still.
void Speed::step(float dt) { _innerAction->step(dt * _speed); }

// --- Follow ------------------------------------------------------------------------------------------------

Follow* Follow::create(Node* followedNode, const Rect& worldRect) {
    Follow* result = new (std::nothrow) Follow();
    return autoreleaseIfInit(result, result && result->initWithTarget(followedNode, worldRect));
}

Follow::~Follow() { CC_SAFE_RELEASE(_followedNode); }

bool Follow::initWithTarget(Node* followedNode, const Rect& worldRect) {
    CC_GUARD(followedNode, false, "Follow needs a node to follow");
    followedNode->retain();
    _followedNode = followedNode;
    _worldRect = worldRect;
    _boundarySet = !(worldRect == Rect::ZERO);
    _boundaryFullyCovered = false;

    // The window size is read once, here; a later change of size does not reach this action.
    const Size screen = Director::getInstance()->getWinSize();
    _halfScreenSize = Vec2(screen.width, screen.height) * 0.5f;
    if (_boundarySet) {
        // The follower's position is the negated camera origin, hence the negated world edges.
        _leftBoundary = -((worldRect.origin.x + worldRect.size.width) - screen.width);
        // For a 480 x 320 screen and a 1000 x 800 world at the origin, x may run from -520 to 0
        // and y from -480 to 0.
        _rightBoundary = -worldRect.origin.x;
        _topBoundary = -worldRect.origin.y;
        _bottomBoundary = -((worldRect.origin.y + worldRect.size.height) - screen.height);
        // A world narrower than the screen is centred instead.
        if (_rightBoundary < _leftBoundary) _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) / 2;
        // Collapsing the range also keeps each lower limit no greater than its upper one, as
        // std::clamp in step requires. A world 300 wide on a 480 screen gives limits 180 and 0,
        // both replaced by 90, which is the margin on either side.
        if (_topBoundary < _bottomBoundary) _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) / 2;
        if (_topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary) _boundaryFullyCovered = true;
    }
    return true;
}

Follow* Follow::clone() const { return Follow::create(_followedNode, _worldRect); }

// Following has no opposite direction, so the reverse is a plain copy.
Follow* Follow::reverse() const { return clone(); }

bool Follow::isDone() const { return !_followedNode->isRunning(); }

void Follow::step(float) {
    if (!_target) return;
    // With half a screen of (240, 160) and the node at (500, 300), the target goes to (-260,
    // -140). The node's position is relative to its parent, so this centres a node that is a child
    // of the target.
    const Vec2 wanted = _halfScreenSize - _followedNode->getPosition();
    if (!_boundarySet) {
        _target->setPosition(wanted);
        return;
    }
    if (_boundaryFullyCovered) return;
    _target->setPosition(std::clamp(wanted.x, _leftBoundary, _rightBoundary),
                         std::clamp(wanted.y, _bottomBoundary, _topBoundary));
}

} // namespace cocos2d
