// The smoothstep tint.
#include "effects/ColorTo.h"

#include "actions/ActionCreate.h"
#include "effects/Smoothstep.h"

// Tints a node by reading its colour when the action starts, storing a signed difference per
// channel, and adding an eased share of that difference on each update. Every update works from
// the stored start colour, so rounding never accumulates.
USING_NS_CC;

namespace {

GLubyte channel(GLubyte from, float delta, float s) {
    // Truncated, then the low 8 bits, as a byte takes an int.
    return static_cast<GLubyte>(static_cast<int>(static_cast<float>(from) + delta * s));
}

} // namespace

ColorTo* ColorTo::create(float duration, const Color3B& to) {
    auto* action = new (std::nothrow) ColorTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, to));
}

bool ColorTo::initWithDuration(float duration, const Color3B& to) {
    ActionInterval::initWithDuration(duration);
    _to = to;
    return true;
}

ColorTo* ColorTo::clone() const {
    return create(_duration, _to);
}

ColorTo* ColorTo::reverse() const {
    // The start colour is known only once the action has started, so call this after that to
    // return to the node's own colour.
    return create(_duration, _from);
}

void ColorTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
    _deltaR = static_cast<float>(_to.r) - static_cast<float>(_from.r);
    _deltaG = static_cast<float>(_to.g) - static_cast<float>(_from.g);
    _deltaB = static_cast<float>(_to.b) - static_cast<float>(_from.b);
}

void ColorTo::update(float t) {
    if (!_target) return;
    const float s = pingPongSmoothstep(t, 0.0f, 1.0f);
    _target->setColor(
        Color3B(channel(_from.r, _deltaR, s), channel(_from.g, _deltaG, s), channel(_from.b, _deltaB, s)));
}
