// Animations: frames, delays and loops.
#include "2d/Animation.h"

#include "2d/SpriteFrame.h"
#include "base/Director.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// Returns an empty autoreleased animation; frames can be added to it afterwards.
Animation* Animation::create() {
    Animation* animation = new (std::nothrow) Animation();
    if (animation && animation->init()) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    Animation* animation = new (std::nothrow) Animation();
    if (animation && animation->initWithAnimationFrames(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    // Reached with null when the allocation failed, where delete does nothing.
    delete animation;
    return nullptr;
}

// Each sprite frame gets one delay unit, so the delay is the time each one shows.
Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
    Animation* animation = new (std::nothrow) Animation();
    if (animation && animation->initWithSpriteFrames(frames, delay, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

bool Animation::init() {
    // No frames, no delay and a single loop.
    return initWithSpriteFrames(Vector<SpriteFrame*>(), 0.0f, 1);
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    // Goes through setFrames so that the total of delay units matches the new list.
    setFrames(frames);
    return true;
}

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    _delayPerUnit = delay;
    _loops = loops;
    // List and total are emptied together, because addSpriteFrame adds to both; a second init
    // would otherwise append to the old frames.
    _frames.clear();
    _totalDelayUnits = 0.0f;
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    return true;
}

// Replaces the whole list and sums its delay units afresh. Animate divides by this total to place
// the frames in time, so it has to match the list: units 1, 2 and 1 give 4.
void Animation::setFrames(const Vector<AnimationFrame*>& frames) {
    _frames = frames;
    _totalDelayUnits = 0.0f;
    for (AnimationFrame* frame : _frames)
        _totalDelayUnits += frame->getDelayUnits();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A null frame is skipped and adds no delay unit, so a list of 3 with one null plays 2 frames.
    CC_GUARD(frame, , "Animation::addSpriteFrame: the frame is null");
    // The frame counts for one unit here and in the total below; the two must change together.
    _frames.pushBack(AnimationFrame::create(frame, 1.0f, ValueMap()));
    _totalDelayUnits += 1.0f;
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    // When no texture comes back, the animation is left unchanged.
    if (!texture) return;
    // The frame covers the whole texture, from its origin to its content size.
    addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    CC_GUARD(texture, , "Animation::addSpriteFrameWithTexture: the texture is null");
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Clones each frame, so the copy's list holds frame objects of its own. create sums the delay
// units again, while the restore flag has to be copied separately.
Animation* Animation::clone() const {
    Vector<AnimationFrame*> frames;
    for (AnimationFrame* frame : _frames)
        frames.pushBack(frame->clone());
    Animation* copy = create(frames, _delayPerUnit, _loops);
    if (copy) copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    return copy;
}

} // namespace cocos2d
