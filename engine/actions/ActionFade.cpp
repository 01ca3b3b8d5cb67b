// Opacity tweens.
#include "actions/ActionFade.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"

namespace cocos2d {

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

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _toOpacity); }

FadeTo* FadeTo::reverse() const { return nullptr; }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // Always between the two ends, so the cast never leaves 0..255.
    _target->setOpacity(static_cast<GLubyte>(_fromOpacity + (_toOpacity - _fromOpacity) * t));
}

// --- FadeIn and FadeOut ----------------------------------------------------------------------------------

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new (std::nothrow) FadeIn();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration));
}

FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }

ActionInterval* FadeIn::reverse() const { return FadeOut::create(_duration); }

void FadeIn::update(float t) {
    if (_target) _target->setOpacity(static_cast<GLubyte>(255.0f * t));
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new (std::nothrow) FadeOut();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration));
}

FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }

ActionInterval* FadeOut::reverse() const { return FadeIn::create(_duration); }

void FadeOut::update(float t) {
    if (_target) _target->setOpacity(static_cast<GLubyte>(255.0f * (1.0f - t)));
}

} // namespace cocos2d
