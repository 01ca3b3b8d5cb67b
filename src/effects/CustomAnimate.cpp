// The animate that starts part-way.
#include "effects/CustomAnimate.h"

#include "actions/ActionCreate.h"

// Runs a standard Animate but moves it to a chosen frame straight after the normal start.
USING_NS_CC;

CustomAnimate* CustomAnimate::create(Animation* animation, int startFrame) {
    auto* action = new (std::nothrow) CustomAnimate();
    return autoreleaseIfInit(action, action && action->initWithAnimation(animation, startFrame));
}

bool CustomAnimate::initWithAnimation(Animation* animation, int startFrame) {
    if (!Animate::initWithAnimation(animation)) return false;
    _startFrame = startFrame;
    return true;
}

CustomAnimate* CustomAnimate::clone() const {
    // The copy gets its own clone of the animation, so changing one action's animation object
    // leaves the other's alone.
    return create(_animation->clone(), _startFrame);
}

void CustomAnimate::startWithTarget(Node* target) {
    Animate::startWithTarget(target);
    gotoFrame(_startFrame);
}
