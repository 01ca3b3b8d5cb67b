// What rain and snow share: a full-room layer sized on the camera's area, with an active switch the
// map turns on when it shows the layer and off when it hides it.
#pragma once

#include "cocos2d.h"

#include <vector>

class Camera2D;

class WeatherLayer : public cocos2d::Sprite {
public:
    // One falling drop: its picture, its speed (design pixels per 1/60 s) and the 480 x 270 cell,
    // column and row, in which it was made.
    struct Drop {
        cocos2d::Sprite* sprite = nullptr;
        float speed = 0.0f;
        cocos2d::Vec2 cell;
    };

    // Whether it rains somewhere shown: set by the map while its rain layers are on.
    static bool rainActive;

    ~WeatherLayer() override;
    virtual bool init(float intensity, Camera2D* camera, float scale) = 0;

    // Shows the layer and runs its update every frame at `priority` / hides and stops it.
    void activate(int priority);
    void deactivate();
    bool isActive() const { return active; }

    std::vector<Drop> drops;
    int dropCount = 0;
    int intensity = 0;
    float dropScale = 1.0f;
    Camera2D* camera = nullptr; // not owned: the game run's camera outlives the map's layers
    bool active = false;
    cocos2d::Vec2 centre;

protected:
    WeatherLayer() = default;
    // The empty container sized on the camera's area; false without a camera.
    bool initArea(float intensity, Camera2D* camera, float scale);
    // The camera's area: lowest corner and extent.
    cocos2d::Vec2 areaLow() const;
    cocos2d::Vec2 areaHigh() const;
};
