// Time-reversed actions.
#include "actions/ReverseTime.h"

namespace cocos2d {

// Plays a wrapped interval action from its end to its start, passing start, stop and each step on
// to it. It holds one reference to that action from create until the destructor.
ReverseTime* ReverseTime::create(ActionInterval* action) {
    CC_GUARD(action, nullptr, "ReverseTime::create: the action is null");
    auto* reversed = new (std::nothrow) ReverseTime();
    if (!reversed || !reversed->initWithDuration(action->getDuration())) {
        // Not yet autoreleased at this point, so it is deleted directly.
        delete reversed;
        return nullptr;
    }
    reversed->_other = action;
    action->retain();
    reversed->autorelease();
    return reversed;
}

ReverseTime::~ReverseTime() {
    CC_SAFE_RELEASE(_other);
}

ReverseTime* ReverseTime::clone() const {
    return create(_other->clone());
}

ActionInterval* ReverseTime::reverse() const {
    // Reversing twice gives a plain forward copy, without another wrapper.
    return _other->clone();
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _other->startWithTarget(target);
}

void ReverseTime::stop() {
    _other->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float t) {
    _other->update(1.0f - t);
}

} // namespace cocos2d
