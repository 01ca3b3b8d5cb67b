// What a map and each of its rooms set for the mood: background, music, zoom, weather and light.
// The map keeps its own defaults in it; a room reads its own when it is built.
#pragma once

#include "cocos2d.h"

#include <string>

// The kind of weather the "Meteo" text names; kept as an int beside it.
enum MeteoKind : int { MeteoNone = 0, MeteoRain = 1, MeteoSnow = 2 };
// The way the "WindDirection" text blows; kept as an int beside it.
enum WindKind : int { WindNo = 0, WindLeft = 1, WindRight = 2 };

struct RoomAtmosphere {
    // Far past the heaviest rain or snow of any room (8).
    static constexpr int kMaxMeteoIntensity = 100;

    // The "BGM" dictionary.
    void readMusic(cocos2d::ValueMap& bgm, const std::string& source);
    // The "Camera" dictionary's zoom pair.
    void readCamera(cocos2d::ValueMap& camera);
    // The "Meteo" dictionary. The map and its rooms spell the two "constant" keys differently, so
    // the caller names them. A wind direction outside "no", "left" and "right" keeps the wind kind.
    // The intensity is read within 0..kMaxMeteoIntensity; a value outside is logged with `source`.
    void readWeather(cocos2d::ValueMap& weather, const char* meteoConstantKey, const char* windConstantKey,
                     const std::string& source);
    // The "Light" dictionary. The intensity is read within 0..1 and each colour channel within
    // 0..255; a value outside is logged with `source`.
    void readLight(cocos2d::ValueMap& light, const std::string& source);

    std::string backgroundName;
    std::string musicName;
    float musicVolume = 0.0f;
    float cameraZoomFrom = 0.0f;
    float cameraZoomTo = 0.0f;
    std::string meteo;
    bool meteoConstant = false;
    float meteoIntensity = 0.0f;
    int meteoKind = MeteoNone;
    std::string windDirection;
    bool windConstant = false;
    float windIntensity = 0.0f;
    int windKind = WindNo;
    std::string globalLight;
    float globalLightIntensity = 0.0f;
    cocos2d::Color3B globalLightColor;
};
