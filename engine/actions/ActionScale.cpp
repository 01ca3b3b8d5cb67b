// Scale tweens.
#include "actions/ActionScale.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"

namespace cocos2d {

// --- ScaleTo ---------------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new (std::nothrow) ScaleTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

// Passes on the end values only; the copy reads its start scale from its own target.
ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endScaleX, _endScaleY); }

ScaleTo* ScaleTo::reverse() const { return nullptr; }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    // The deltas are fixed at the start, so each step is a plain linear blend that reaches the end
    // scale at t = 1.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

// Also serves ScaleBy, which differs only in the deltas it sets up. Both axes are written from the
// recorded start, so scale changes made by others between steps are overwritten.
void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * t);
    _target->setScaleY(_startScaleY + _deltaY * t);
}

// --- ScaleBy ---------------------------------------------------------------------------------------------

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = new (std::nothrow) ScaleBy();
    // Uses the init inherited from ScaleTo, so in a ScaleBy the end scale fields hold factors, not
    // final scales.
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, scaleX, scaleY));
}

// Has to be overridden: ScaleTo's clone would make an action that takes the factors as final
// scales.
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _endScaleX, _endScaleY); }

// The inverse factors undo the multiplication: a scale of 3 doubled to 6 comes back to 3 with the
// factor 0.5.
ScaleBy* ScaleBy::reverse() const { return ScaleBy::create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the deltas the base call worked out as if the factors were end scales. Start 2 with
    // factor 3 gives 2 * 3 - 2 = 4, so the update ends at 6. The factors themselves stay
    // untouched, so the action can be started again or cloned.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

// --- ScaleYTo --------------------------------------------------------------------------------------------

ScaleYTo* ScaleYTo::create(float duration, float scaleY) {
    ScaleYTo* action = new (std::nothrow) ScaleYTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, scaleY));
}

bool ScaleYTo::initWithDuration(float duration, float scaleY) {
    ActionInterval::initWithDuration(duration);
    _endScaleY = scaleY;
    return true;
}

ScaleYTo* ScaleYTo::clone() const { return ScaleYTo::create(_duration, _endScaleY); }

ScaleYTo* ScaleYTo::reverse() const { return nullptr; }

void ScaleYTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleY = target->getScaleY();
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleYTo::update(float t) {
    // Leaves the X scale alone, so another action can tween it at the same time.
    if (_target) _target->setScaleY(_startScaleY + _deltaY * t);
}

} // namespace cocos2d
