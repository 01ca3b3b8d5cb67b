// The blink: hidden in the first half of each slice of time, shown in the second.
#include "actions/Blink.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"

#include <cmath>

namespace cocos2d {

Blink* Blink::create(float duration, int blinks) {
    Blink* action = new (std::nothrow) Blink();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, blinks));
}

bool Blink::initWithDuration(float duration, int blinks) {
    CC_GUARD(blinks >= 0, false, "Blink: the number of blinks cannot be negative");
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

Blink* Blink::clone() const { return Blink::create(_duration, _times); }

Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalState = target->isVisible();
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // Once done, stop() puts the original visibility back; no blinks, nothing to do.
    if (!_target || isDone() || _times <= 0) return;
    const float slice = 1.0f / _times;
    _target->setVisible(std::fmod(t, slice) > slice / 2.0f);
}

} // namespace cocos2d
