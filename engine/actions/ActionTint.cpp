// Colour tweens.
#include "actions/ActionTint.h"

#include "2d/Node.h"
#include "actions/ActionCreate.h"

#include <algorithm>

namespace cocos2d {

namespace {

// Between the two ends of a tint, or clamped for TintBy: the byte cast stays defined.
GLubyte channel(float value) { return static_cast<GLubyte>(std::clamp(value, 0.0f, 255.0f)); }

} // namespace

// --- TintTo ----------------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    TintTo* action = new (std::nothrow) TintTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, color));
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    ActionInterval::initWithDuration(duration);
    _to = color;
    return true;
}

// Copies the end colour only; the starting colour is read when the copy starts.
TintTo* TintTo::clone() const { return TintTo::create(_duration, _to); }

TintTo* TintTo::reverse() const { return nullptr; }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken once; each step blends from this colour, not from the one the previous step set, so
    // the byte rounding does not build up.
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    // The channel differences are computed as int and may be negative: from 200 to 50 at t = 0.5
    // gives 200 - 75 = 125. The cast to a byte drops the fraction.
    _target->setColor(Color3B(channel(_from.r + (_to.r - _from.r) * t), channel(_from.g + (_to.g - _from.g) * t),
                              channel(_from.b + (_to.b - _from.b) * t)));
}

// --- TintBy ----------------------------------------------------------------------------------------------

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    TintBy* action = new (std::nothrow) TintBy();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue));
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    ActionInterval::initWithDuration(duration);
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const { return TintBy::create(_duration, _deltaR, _deltaG, _deltaB); }

// Negates the amounts, not the path seen on screen. A channel at 200 with +100 stops at 255, and
// the reverse started there goes down to 155, not back to 200. The casts are there because
// negating an int16_t yields an int.
TintBy* TintBy::reverse() const {
    return TintBy::create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                          static_cast<int16_t>(-_deltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read afresh on every start, so running the action again adds the amounts to the colour
    // reached by then.
    const Color3B color = target->getColor();
    _fromR = color.r;
    _fromG = color.g;
    _fromB = color.b;
}

void TintBy::update(float t) {
    if (!_target) return;
    // The sum may leave the byte range and is limited only on output: 200 with +100 gives 250 at t
    // = 0.5 and, from 300, 255 at t = 1. The stored start and amounts are not changed by the
    // limit.
    _target->setColor(Color3B(channel(_fromR + _deltaR * t), channel(_fromG + _deltaG * t), channel(_fromB + _deltaB * t)));
}

} // namespace cocos2d
