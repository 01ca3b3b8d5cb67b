// The hovering circle.
#include "enemies/FlyStand.h"

#include "actions/ActionCreate.h"
#include "actors/GameObject.h"
#include "effects/Smoothstep.h"

#include <cmath>

// Moves a node round a small circle by setting its position outright. startWithTarget fixes the
// centre and the start angle once, from where the node then stands and, for a GameObject, from its
// initial position. update only turns the angle, so clone and reverse need to pass on nothing but
// the duration.
USING_NS_CC;

FlyStand* FlyStand::create(float duration) {
    auto* action = new (std::nothrow) FlyStand();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration));
}

void FlyStand::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    const Vec2 b = node->getPosition();
    auto* object = dynamic_cast<GameObject*>(node);
    const Vec2 home = object ? object->getInitialPosition() : b;
    const Vec2 v = b - home;
    // Straight above or below home counts as left of it. At (100, 50) with home at (40, 50), s is
    // 1 and the centre (92, 58).
    const float s = v.x > 0 ? 1.0f : -1.0f;
    // A point a little way along the coming way home, on its curve.
    const Vec2 probe = b - v * 0.05f + Vec2(-v.y, v.x) / 2 * (pingPongSmoothstep(1.45f, 0, 1) - 0.5f);
    const double a1 = std::atan2(static_cast<double>(probe.y - b.y), static_cast<double>(probe.x - b.x));
    const double a2 = std::atan2(static_cast<double>(v.y), static_cast<double>(v.x));
    _startAngle = static_cast<float>(a1 + s * (a2 - M_PI / 2));
    _centre = b + Vec2(-8 * s, 8);
}

void FlyStand::update(float t) {
    if (!_target) return;
    const float angle = _startAngle - 2.2f * static_cast<float>(M_PI) * t;
    _target->setPosition(_centre + Vec2(std::cos(angle), std::sin(angle)) * 8);
}

FlyStand* FlyStand::clone() const {
    return create(_duration);
}

FlyStand* FlyStand::reverse() const {
    return create(_duration);
}
