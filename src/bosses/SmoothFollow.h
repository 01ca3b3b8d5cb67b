// An interval action that eases the x of the node it runs on after another object's x: each frame
// it closes 5 percent of the gap per 1/60 s, snapping on within half a pixel. The y is left alone.
// Its time is the engine's own frame time (a long frame has already been cut to 1/30 s there).
#pragma once

#include "cocos2d.h"

class GameObject;

class SmoothFollow final : public cocos2d::ActionInterval {
public:
    static SmoothFollow* create(float duration, GameObject* followed);
    bool initWithDuration(float duration, GameObject* followedObject);

    SmoothFollow* clone() const override;
    // A follow backwards is a follow.
    SmoothFollow* reverse() const override;
    void startWithTarget(cocos2d::Node* target) override;
    void update(float t) override;

private:
    SmoothFollow() = default;

    GameObject* followed = nullptr; // not retained: the heroine outlives it
    cocos2d::Vec2 currentPosition;
    float lastElapsed = 0;
};
