// A decorative firefly: a dim speck that wanders slowly around where it was born, pulses in
// brightness, and lights the dark around it with a halo that follows its brightness.
#pragma once

#include "actors/GameObject.h"

class LightingShader;
class LightSource;

class LucioleDeco final : public GameObject {
public:
    // Half the wander box: a firefly stays within 240 x 135 pixels of its starting point.
    static constexpr float kBoxHalfWidth = 240.0f;
    static constexpr float kBoxHalfHeight = 135.0f;
    // Drifting speed, pixels per second.
    static constexpr float kDriftSpeed = 10.0f;

    static LucioleDeco* create(const cocos2d::Vec2& position, LightingShader* lighting);
    // Takes its light off the room's list and frees it.
    ~LucioleDeco() override;

    virtual bool init(const cocos2d::Vec2& position, LightingShader* lighting);
    // The halo follows the firefly on screen and its brightness.
    void update(float dt) override;

    // The next wander point for a firefly at `p`, in the box's own coordinates (0..480, 0..270):
    // a short random step, or back inside when it has strayed to the box's rim.
    static cocos2d::Vec2 nextDriftPoint(const cocos2d::Vec2& p);

    // Stops the pulse on the sprite as well (the sprite may outlive the firefly) and puts out the light.
    void destroyObject() override;

    // Its intensity is in opacity units, as the sprite's: 0.7 x the sprite's opacity (0..178.5).
    LightSource* light = nullptr;       // owned
    LightingShader* lighting = nullptr; // held, so the light can always leave its list

private:
    LucioleDeco() = default;
    using GameObject::init;
    void drift();
    void pulse();
    void placeLight();
};
