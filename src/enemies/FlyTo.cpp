// The curved flight.
#include "enemies/FlyTo.h"

#include "actions/ActionCreate.h"
#include "actors/EnemyCommon.h"
#include "actors/GameObject.h"
#include "effects/Smoothstep.h"

// Carries a node to a point along a bowed path. startWithTarget settles the goal and stores the
// way and its bulge, from which positionAt works out the place at time t.
USING_NS_CC;

const Vec2 FlyTo::kHeroTarget(-12345, -12345);

FlyTo* FlyTo::create(float duration, const Vec2& target) {
    auto* action = new (std::nothrow) FlyTo();
    return autoreleaseIfInit(action, action && action->initWithDuration(duration, target));
}

bool FlyTo::initWithDuration(float duration, const Vec2& target) {
    ActionInterval::initWithDuration(duration);
    _goal = target;
    return true;
}

void FlyTo::startWithTarget(Node* node) {
    StackedMove::startWithTarget(node);
    Vec2 goal = _goal;
    if (goal == kHeroTarget) {
        GameObject* hero = EnemyCommon::findPlayer();
        // With no heroine the way and the bulge are both zero, so the flight adds no movement.
        goal = hero ? hero->getPosition() : _startPosition;
    }
    _delta = goal - _startPosition;
    // Half the left-hand normal of the way.
    _bulge = Vec2(-_delta.y, _delta.x) / 2;
}

Vec2 FlyTo::positionAt(float t) const {
    // A way of (100, 0) has the bulge (0, 50) and passes through (50, 25) at half time.
    return _startPosition + _delta * t + _bulge * (pingPongSmoothstep(t + 0.5f, 0, 1) - 0.5f);
}

FlyTo* FlyTo::clone() const {
    return create(_duration, _goal);
}

FlyTo* FlyTo::reverse() const {
    return clone();
}
