// Rotation tweens.
#include "actions/ActionRotate.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"

#include <cmath>

namespace cocos2d {

// --- RotateTo --------------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    RotateTo* action = new (std::nothrow) RotateTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, angle));
}

bool RotateTo::initWithDuration(float duration, float angle) {
    ActionInterval::initWithDuration(duration);
    // Kept as given, whole turns included; they drop out when the action starts.
    _dstAngle = angle;
    return true;
}

RotateTo* RotateTo::clone() const { return RotateTo::create(_duration, _dstAngle); }

RotateTo* RotateTo::reverse() const { return nullptr; }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle = std::fmod(target->getRotation(), 360.0f);
    // Bring the turn into [-180, 180] whatever the angles' turns count: 10 to 720 is -10, not 350.
    _diffAngle = std::fmod(_dstAngle - _startAngle, 360.0f);
    // The remainder lies strictly between -360 and 360, so one correction is enough: 350 to 10
    // gives -340, which becomes 20. A difference of exactly 180 or -180 is left alone and keeps
    // its direction.
    if (_diffAngle > 180.0f) _diffAngle -= 360.0f;
    if (_diffAngle < -180.0f) _diffAngle += 360.0f;
}

void RotateTo::update(float t) {
    // Sets an absolute angle from the recorded start, so unlike the moves it overwrites rotation
    // applied by others between steps.
    if (_target) _target->setRotation(_startAngle + _diffAngle * t);
}

// --- RotateBy --------------------------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    RotateBy* action = new (std::nothrow) RotateBy();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, deltaAngle));
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _deltaAngle); }

// Turns back by the same amount from the rotation the target has when the reverse starts.
RotateBy* RotateBy::reverse() const { return RotateBy::create(_duration, -_deltaAngle); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced modulo 360, and neither is the delta, so whole turns are played: 720 from 30
    // ends at 750.
    _startAngle = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_startAngle + _deltaAngle * t);
}

} // namespace cocos2d
