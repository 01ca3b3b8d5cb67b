// What rain and snow share: a full-room layer sized on the camera's area, with an active switch the
// map turns on when it shows the layer and off when it hides it.
#pragma once

#include "cocos2d.h"
#include "world/RoomAtmosphere.h"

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

    // Limits far past any room of the game (the heaviest weather is 8, the widest rainy room a few
    // thousand pixels): a damaged map's intensity or extent is cut to them, with one log line, so
    // a layer never holds more than a few tens of megabytes.
    static constexpr int kMaxIntensity = RoomAtmosphere::kMaxMeteoIntensity;
    static constexpr int kMaxDrops = 50000;
    static constexpr int kMaxFlakes = 100000;
    static constexpr int kMaxCellsASide = 1000;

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
    // The empty container sized on the camera's area; false without a camera. `intensity` comes
    // back cut to 0..kMaxIntensity (NaN reads as 0).
    bool initArea(float& intensity, Camera2D* camera, float scale);
    // "rain" or "snow", for the log.
    virtual const char* kind() const = 0;
    // The camera's area: lowest corner and extent.
    cocos2d::Vec2 areaLow() const;
    cocos2d::Vec2 areaHigh() const;
    // The current room, and `kind` of weather, for the log line of a number cut down.
    static std::string source(const char* kind);
};
