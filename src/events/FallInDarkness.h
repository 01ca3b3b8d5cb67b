// The long fall into a dark room: she drifts down the middle of the room in her falling pose while
// streaks of light rush up past her and a looped sound swells, then sinks below the room and is
// given back to gravity. Control stays off: the room's companion gives it back.
#pragma once

#include "actors/GameObject.h"

#include <vector>

class PlayerObject;

class FallInDarkness final : public GameObject {
public:
    static constexpr float kNoPin = -9999.0f;
    // The descent speed, px per second.
    static constexpr float kDescentSpeed = 18.0f;
    static constexpr float kMiddleWait = 5.0f;
    // Rays per layer and the layers.
    static constexpr int kRayLayers = 4;
    // Draws of a ray's place before the last draw is taken as it is.
    static constexpr int kMaxPlaceDraws = 64;

    static FallInDarkness* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    void update(float dt) override;

    void startFall();
    void endFall();
    void deactivate() override;

    // A ray's place in the room (left, bottom, right, top as camera limits hold them), away from
    // the places already taken in its layer.
    static cocos2d::Vec2 drawRayPlace(const cocos2d::Rect& limits, bool looping,
                                      const std::vector<cocos2d::Vec2>& taken);

    PlayerObject* player = nullptr;
    bool armed = true;
    bool finished = false;
    float pinnedX = kNoPin;
    bool falling = false;

private:
    FallInDarkness() = default;
    void startRays(const cocos2d::Rect& limits);
    // The fall ends without its end: the pin and the looped sound let go of her.
    void letGo();
    // Her body falls again as it does outside the fall.
    void giveBackToGravity();
    int soundChannel = -1;
};
