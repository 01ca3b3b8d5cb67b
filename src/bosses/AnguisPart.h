// The common base of the final villain's head and hands: separate objects around his body that he
// creates, places and drives. A part takes no damage; it hurts the heroine only through the zones a
// pattern switches on. It keeps its animations from the engine's animation cache, where the boss
// put them, and floats about the point where it was left while it idles.
#pragma once

#include "actors/HitZonePowered.h"

// The final form's animation table, in the order of AnguisPart::kAnimationNames.
enum AnguisAnimations : int {
    AnguisBody,
    AnguisFaceStand,
    AnguisFaceBlink,
    AnguisFaceEye,
    AnguisFaceHurt,
    AnguisFaceOpenMouth,
    AnguisFaceShoot,
    AnguisHandOpen,
    AnguisFist,
    AnguisAnimationCount
};

class AnguisPart : public HitZonePowered {
public:
    static const char* const kAnimationNames[AnguisAnimationCount];
    // Every animation of the table runs at 25 frames a second.
    static constexpr float kFrameDelay = 0.04f;
    static constexpr int kBlinkTag = 98;
    static constexpr int kFlickerTag = 99;
    static constexpr int kSwayTag = 120;
    static constexpr int kBobTag = 121;

    // The common start of the parts' init.
    void initPart();
    using GameObject::playAnimation;
    // The table animation from the part's own map; nothing changes when it is already current.
    void playAnimation(AnguisAnimations animation, bool loop, bool reverse);
    void rotateBy(float duration, float angle);
    void smoothMoveTo(float duration, cocos2d::Vec2 target);
    void smoothMoveBy(float duration, cocos2d::Vec2 delta);
    // The warning before a strike: red and white every 0.02 s for half a second.
    void blinkRed();
    // A struck part flickers for 0.6 s and swells to 1.8 times its size and back.
    void hitPulse();

    virtual void stopIdle() = 0;
    virtual void startIdle() = 0;
    // The part's white picture fades in over its sprite and stays there.
    virtual void flashWhite();
    virtual void loadResources() = 0;
    virtual void unloadResources();

protected:
    AnguisPart() = default;
    // The named table entries, taken from the animation cache into the part's map.
    void takeAnimations(AnguisAnimations first, AnguisAnimations last);
    // An endless pair of eased moves by `delta` and back, under the action tag.
    void idleMotion(cocos2d::Vec2 delta, float seconds, int tag);
    virtual const char* whitePicture() const = 0;
};
