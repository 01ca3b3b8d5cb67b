// One frame of an animation: a sprite frame shown for a number of delay units.
#pragma once

#include "base/Ref.h"
#include "base/Value.h"

namespace cocos2d {

// Pairs a sprite frame with a relative length and free-form data. The length is a count of units
// that Animation multiplies by its delay per unit: 2 units at 0.1 last 0.2.
class SpriteFrame;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    ~AnimationFrame() override;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }
    // Gives out the map itself, so edits through it change this frame.
    ValueMap& getUserInfo() { return _userInfo; }
    void setUserInfo(const ValueMap& userInfo) { _userInfo = userInfo; }

    AnimationFrame* clone() const;

private:
    AnimationFrame() = default;

    // Retained by setSpriteFrame; may be null.
    SpriteFrame* _spriteFrame = nullptr;
    float _delayUnits = 0.0f;
    ValueMap _userInfo;
};

} // namespace cocos2d
