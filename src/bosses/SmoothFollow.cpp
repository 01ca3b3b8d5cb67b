// The boss's drift after the heroine.
#include "bosses/SmoothFollow.h"

#include "actions/ActionCreate.h"
#include "actors/GameObject.h"

#include <cmath>

// Eases a private copy of the x toward the followed object and writes it to the target each
// update, so any other change to the node's x is overwritten.
USING_NS_CC;

SmoothFollow* SmoothFollow::create(float duration, GameObject* followed) {
    auto* action = new (std::nothrow) SmoothFollow();
    if (action) action->initWithDuration(duration, followed);
    return autoreleaseIfInit(action, action != nullptr);
}

bool SmoothFollow::initWithDuration(float duration, GameObject* followedObject) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    followed = followedObject;
    return true;
}

SmoothFollow* SmoothFollow::clone() const {
    return create(_duration, followed);
}

SmoothFollow* SmoothFollow::reverse() const {
    return create(_duration, followed);
}

void SmoothFollow::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    currentPosition = target->getPosition();
    lastElapsed = 0;
}

void SmoothFollow::update(float t) {
    if (!_target || !followed) return;
    const Vec2 f = followed->getObjectPosition();
    const float elapsed = t * _duration;
    // Here t is a fraction of the whole duration, so the frame's step comes from two elapsed
    // times.
    const float dt = elapsed - lastElapsed;
    const float gap = f.x - currentPosition.x;
    // A gap of 100 at 1/60 s moves it by 5. Easing alone would only approach f.x, hence the snap.
    currentPosition.x = std::fabs(gap) < 0.5f ? f.x : currentPosition.x + gap * dt * 0.05f * 60;
    _target->setPositionX(currentPosition.x);
    lastElapsed = elapsed;
}
