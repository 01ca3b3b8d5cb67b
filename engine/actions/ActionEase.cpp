// Easing wrappers.
#include "actions/ActionEase.h"

#include "actions/ActionCreate.h"

#include <cmath>

namespace cocos2d {

// --- ActionEase ------------------------------------------------------------------------------------------

ActionEase::~ActionEase() { CC_SAFE_RELEASE(_inner); }

// Taking the inner action's duration makes both end together. The inner action is retained here
// and released in the destructor.
bool ActionEase::initWithAction(ActionInterval* action) {
    CC_GUARD(action, false, "an ease needs an action");
    initWithDuration(action->getDuration());
    action->retain();
    _inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action needs the target itself, since its update is what changes the node.
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// The inner action is driven through update alone; its own step is not called, so this wrapper's
// clock is the only one.
void ActionEase::update(float t) { _inner->update(t); }

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

// --- EaseIn and EaseOut ----------------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* ease = new (std::nothrow) EaseIn();
    return autoreleaseIfInit(ease, ease && ease->initWithAction(action, rate));
}

EaseIn* EaseIn::clone() const { return EaseIn::create(_inner->clone(), _rate); }

EaseIn* EaseIn::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    // An inner action without a reverse gives null, and so does the ease.
    return reversed ? EaseIn::create(reversed, 1.0f / _rate) : nullptr;
}

// With rate 2, half the time gives 0.25 of the progress. For a positive rate, 0 and 1 map to
// themselves, so the ends are unchanged.
void EaseIn::update(float t) { _inner->update(std::pow(t, _rate)); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* ease = new (std::nothrow) EaseOut();
    return autoreleaseIfInit(ease, ease && ease->initWithAction(action, rate));
}

EaseOut* EaseOut::clone() const { return EaseOut::create(_inner->clone(), _rate); }

EaseOut* EaseOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseOut::create(reversed, 1.0f / _rate) : nullptr;
}

// With rate 2, a quarter of the time already gives half the progress.
void EaseOut::update(float t) { _inner->update(std::pow(t, 1.0f / _rate)); }

} // namespace cocos2d
