// Playing animations on sprites.
#include "2d/Animate.h"

#include "2d/Animation.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "actions/ActionCreate.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

// Returns an autoreleased action, or null when initWithAnimation refuses the animation; the null
// check on the allocation comes first.
Animate* Animate::create(Animation* animation) {
    Animate* animate = new (std::nothrow) Animate();
    return autoreleaseIfInit(animate, animate && animate->initWithAnimation(animation));
}

// Gives back the two references the action owns: the animation kept by setAnimation and the frame
// kept by startWithTarget.
Animate::~Animate() {
    CC_SAFE_RELEASE(_animation);
    CC_SAFE_RELEASE(_origFrame);
}

bool Animate::initWithAnimation(Animation* animation) {
    CC_GUARD(animation, false, "Animate: the animation is null");
    const float singleDuration = animation->getDuration();
    // The action's length covers all loops: an animation of 0.5 s with 3 loops runs 1.5 s, and
    // update stretches its progress back into loops.
    if (!initWithDuration(singleDuration * static_cast<float>(animation->getLoops()))) return false;
    setAnimation(animation);
    _nextFrame = 0;
    _executedLoops = 0;
    _splitTimes.clear();
    const float totalUnits = animation->getTotalDelayUnits();
    float accumulated = 0.0f;
    for (AnimationFrame* frame : animation->getFrames()) {
        // Without any delay units every frame starts at once (and the last one stays).
        _splitTimes.push_back(totalUnits > 0.0f ? accumulated / totalUnits : 0.0f);
        // Added after the push, so each entry is a frame's start, not its end: delay units 1, 2, 1
        // give 0, 0.25 and 0.75.
        accumulated += frame->getDelayUnits();
    }
    return true;
}

void Animate::setAnimation(Animation* animation) {
    if (animation == _animation) return;
    // Retained before the old one is released, so the new animation stays alive even if the old
    // one held its last other reference.
    CC_SAFE_RETAIN(animation);
    CC_SAFE_RELEASE(_animation);
    _animation = animation;
}

Animate* Animate::clone() const {
    // The copy gets its own cloned animation and starts from the first frame; playing progress is
    // not carried over.
    return Animate::create(_animation->clone());
}

Animate* Animate::reverse() const {
    Vector<AnimationFrame*> frames;
    const Vector<AnimationFrame*>& own = _animation->getFrames();
    for (auto it = own.rbegin(); it != own.rend(); ++it)
        frames.pushBack((*it)->clone());
    Animation* reversed = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    // Animation::create takes no restore flag, so it is carried over by hand.
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A restarted action drops the frame from its earlier run before it captures the sprite's
    // present one.
    CC_SAFE_RELEASE_NULL(_origFrame);
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame()) {
        _origFrame = sprite->getSpriteFrame();
        _origFrame->retain();
    }
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    // Must come before the base stop, which clears the target.
    if (sprite && _origFrame && _animation->getRestoreOriginalFrame()) sprite->setSpriteFrame(_origFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite) return;
    // At exactly 1 the progress is not wrapped, so the last loop plays out its remaining frames
    // instead of falling back to its first.
    if (t < 1.0f) {
        t *= static_cast<float>(_animation->getLoops());
        const unsigned int loop = static_cast<unsigned int>(t);
        // A new loop rewinds to the first frame. With 3 loops, progress 0.5 becomes 1.5: loop 1
        // begins and is half over.
        if (loop > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    // Frames added to the animation after the animate was made are not played.
    const int count = static_cast<int>(std::min(static_cast<size_t>(frames.size()), _splitTimes.size()));
    // A long step passes through each frame already due, and the last one set stays on screen.
    for (int i = _nextFrame; i < count && _splitTimes[static_cast<size_t>(i)] <= t; ++i) {
        if (SpriteFrame* frame = frames.at(i)->getSpriteFrame()) sprite->setSpriteFrame(frame);
        _nextFrame = i + 1;
    }
}

void Animate::gotoFrame(int n) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    CC_GUARD(sprite && _animation, , "Animate::gotoFrame: the animate is not running on a sprite");
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    const int count = static_cast<int>(frames.size());
    if (count == 0) return;
    // A negative index counts as 0.
    n = std::max(n, 0);
    const int k = std::min(n, count - 1);
    if (SpriteFrame* frame = frames.at(k)->getSpriteFrame()) sprite->setSpriteFrame(frame);
    _nextFrame = k + 1;
    // Uses n before the cap at the last frame: with 4 frames over 2 s, n = 6 shows frame 3 but
    // sets the elapsed time to 3 s.
    _elapsed = static_cast<float>(n) * _duration / static_cast<float>(count);
    _firstTick = false;
}

} // namespace cocos2d
