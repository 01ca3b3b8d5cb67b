// The action that plays an animation on a sprite.
//
// Frame times are taken from the animation when the action is created: each frame shows from the
// start of its delay units. The original frame comes back when the action finishes, if the
// animation asks for it. gotoFrame jumps a running animate to a frame and carries on from there.
#pragma once

#include "actions/ActionInterval.h"

#include <vector>

namespace cocos2d {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation; }
    void setAnimation(Animation* animation);
    // The index (in the animation's order) of the frame the animate shows next: one past the frame
    // on screen, 0 before the first frame was shown.
    int getNextFrameIndex() const { return _nextFrame; }
    // On a running animate: shows frame min(n, count - 1) at once and goes on from there, its
    // elapsed time set to n x duration / count.
    void gotoFrame(int n);

    Animate* clone() const override;
    // The frames in the opposite order, same delays and loops.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;

    Animation* _animation = nullptr;
    // Start of each frame as a share (0 to 1) of one loop.
    std::vector<float> _splitTimes;
    int _nextFrame = 0;
    SpriteFrame* _origFrame = nullptr;
    unsigned int _executedLoops = 0;
};

} // namespace cocos2d
