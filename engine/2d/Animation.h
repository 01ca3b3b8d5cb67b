// A sequence of animation frames with a delay per unit, a loop count and whether the sprite's
// original frame comes back at the end. Played by the Animate action.
#pragma once

#include "2d/AnimationFrame.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Geometry.h"

#include <string>

namespace cocos2d {

class SpriteFrame;
class Texture2D;

class Animation : public Ref {
public:
    // No frames, delay per unit 0, one loop, the original frame not restored.
    static Animation* create();
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    // One unit per frame.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);

    bool init();
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                 unsigned int loops);
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops);

    // Appends a frame of one delay unit.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of a file, through the texture cache; nothing when it cannot be loaded.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    float getTotalDelayUnits() const { return _totalDelayUnits; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    // One pass: total delay units x delay per unit.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }

    Animation* clone() const;

private:
    Animation() = default;

    Vector<AnimationFrame*> _frames;
    float _totalDelayUnits = 0.0f;
    float _delayPerUnit = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace cocos2d
