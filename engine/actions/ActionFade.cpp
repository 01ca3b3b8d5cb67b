// Opacity tweens.
#include "actions/ActionFade.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"
#include "base/LogOnce.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

// The opacity a fade sets for `value`: held within 0..255 (an ease may overshoot its ends), and a
// step at no real time (NaN, a caller's fault) keeps the target's opacity, logged once.
GLubyte opacityAt(float value, const Node* target, const char* action) {
    // NaN has to be caught before the clamp: it would pass through std::clamp, and converting it
    // to an integer is undefined.
    if (std::isnan(value)) {
        // The action's name is part of the key, so each kind of fade reports once.
        if (firstReportOf(std::string(action) + " NaN opacity"))
            CCLOG("%s: a step at NaN leaves the opacity as it is", action);
        return target->getOpacity();
    }
    // The fraction is dropped: 127.5 becomes 127.
    return static_cast<GLubyte>(std::clamp(value, 0.0f, 255.0f));
}

} // namespace

// --- FadeTo ----------------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    FadeTo* action = new (std::nothrow) FadeTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, GLubyte opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

// The starting opacity is not copied, since the clone reads its own when it starts.
FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _toOpacity);
}

// Only the end value is known beforehand, so there is no opacity to fade back to. Callers must
// check for null, as the eases do.
FadeTo* FadeTo::reverse() const {
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so the fade begins from whatever opacity the node has by
    // then.
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // The subtraction is done in int, so fading down works: from 200 to 100 at t = 0.25 gives 200
    // - 25 = 175.
    _target->setOpacity(opacityAt(_fromOpacity + (_toOpacity - _fromOpacity) * t, _target, "FadeTo"));
}

// --- FadeIn and FadeOut ----------------------------------------------------------------------------------

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new (std::nothrow) FadeIn();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration));
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

ActionInterval* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

// The fade runs from 0 whatever the node's opacity was, so a half-visible node first drops to 0.
void FadeIn::update(float t) {
    if (_target) _target->setOpacity(opacityAt(255.0f * t, _target, "FadeIn"));
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new (std::nothrow) FadeOut();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration));
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}

ActionInterval* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// Starts from 255, not from the node's current opacity; t = 0.25 gives 191.25, stored as 191.
void FadeOut::update(float t) {
    if (_target) _target->setOpacity(opacityAt(255.0f * (1.0f - t), _target, "FadeOut"));
}

} // namespace cocos2d
