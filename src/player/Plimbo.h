// The companion that floats beside the heroine: it follows her, bobs, rolls when left still, shows
// fear when she is hurt, and can vanish for good in a scripted scene.
#pragma once

#include "actors/GameObject.h"
#include "cocos2d.h"

#include <array>
#include <string>

class PlayerObject;

// The companion's animations; indexes into Plimbo::animationNames and Plimbo::frameTimes.
enum class PlimboAnim { Stand = 0, Roll = 1, Fear = 2, Talk = 3 };

class Plimbo final : public GameObject {
public:
    static const std::array<std::string, 4> animationNames;
    // Seconds per frame of each animation.
    static const std::array<float, 4> frameTimes;

    // Distance kept from the heroine, sideways and in height.
    static constexpr float kSideDistance = 18.0f;
    static constexpr float kHeightDistance = 12.0f;

    static Plimbo* create();

    bool init() override;
    void update(float dt) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    using GameObject::playAnimation;
    // Nothing changes when that animation is already showing.
    virtual void playAnimation(PlimboAnim anim, bool loop);
    // Fear once, then the stand loop again. The heroine asks for it when she is hurt or dies.
    void playFearThenStand();
    // The scripted vanishing: rays behind, then in front, then gone for good.
    void playDisappearance();
    void showRaysBehind();
    void showRaysInFront();

    PlayerObject* player = nullptr; // not owned
    float idleTime = 0.0f;
    float idleLimit = 0.0f;
    bool disappeared = false;

    // A fresh wait before the next idle roll: 6.0 to 11.9 seconds.
    static float drawIdleLimit();

private:
    Plimbo() = default;

    cocos2d::Animation* animationOf(PlimboAnim anim);
    // Seconds one pass of the animation lasts.
    float lengthOf(PlimboAnim anim);
    // The sprite waits `seconds`, then shows the stand loop again.
    void standAfter(float seconds);
    void followHeroine(float dt, const cocos2d::Vec2& target, bool heroineGrounded);
    void bob();
    void idleRoll(float dt, float moved);
    void copyFacing();
    // Through a door it goes out and comes in with her: drawn at her opacity while she passes one.
    void matchHeroineAtDoors();
    // A spinning, fading sprite of rays around the companion, at depth zDepth + zShift.
    cocos2d::Sprite* addRays(int zShift);
};
