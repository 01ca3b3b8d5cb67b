// A fire hole in a floor or, turned, in a wall: every cycle it erupts with a flame and a red
// light, and for 0.7 s the zone in front of it hurts the heroine. Holes of one room erupt together.
#pragma once

#include "actors/GameObject.h"

class LightSource;
class LightingShader;

class Cratere final : public GameObject {
public:
    static constexpr float kQuiet = 4.0f;
    static constexpr float kFlameBeforeHurt = 0.21f;
    static constexpr float kHurt = 0.7f;
    static constexpr float kLightRadius = 130.0f;
    static constexpr float kLightIntensity = 178.5f;

    static Cratere* create(cocos2d::ValueMap& data, LightingShader* lighting);
    // Takes its light off the room's list and frees it.
    ~Cratere() override;

    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    bool init() override;
    void update(float dt) override;
    void activate() override;

    void erupt();
    void calm();
    // Whether a hole at `position` of `size` is within the view of a camera at `camera`, `zoom`.
    static bool withinView(const cocos2d::Vec2& position, const cocos2d::Size& size, const cocos2d::Vec2& camera,
                           float zoom);

    bool turned = false;
    LightingShader* lighting = nullptr; // held
    LightSource* light = nullptr;       // owned

private:
    Cratere() = default;
    using GameObject::initWithData;
    void startCycle();
    void showFirstFrame();
    void placeLight();
};
