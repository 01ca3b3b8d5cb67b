// Reading the mood dictionaries of a map or a room.
#include "world/RoomAtmosphere.h"

USING_NS_CC;

void RoomAtmosphere::readMusic(ValueMap& bgm, const std::string& source) {
    musicName = bgm["BackgroundMusic"].asString();
    // A volume past full would overflow the mixer's level.
    musicVolume = clampedFloat(bgm["BackgroundMusicVolume"], 0.0f, 1.0f, source, "BackgroundMusicVolume");
}

void RoomAtmosphere::readCamera(ValueMap& camera) {
    cameraZoomFrom = camera["CameraZoomFrom"].asFloat();
    cameraZoomTo = camera["CameraZoomTo"].asFloat();
}

void RoomAtmosphere::readWeather(ValueMap& weather, const char* meteoConstantKey, const char* windConstantKey,
                                 const std::string& source) {
    meteo = weather["Meteo"].asString();
    meteoConstant = weather[meteoConstantKey].asBool();
    // The drops, flakes and splashes grow with it: the game's heaviest weather is 8.
    meteoIntensity = clampedFloat(weather["MeteoIntensity"], 0.0f, float(kMaxMeteoIntensity), source, "MeteoIntensity");
    meteoKind = meteo == "rain" ? MeteoRain : meteo == "snow" ? MeteoSnow : MeteoNone;
    windDirection = weather["WindDirection"].asString();
    windConstant = weather[windConstantKey].asBool();
    windIntensity = weather["WindIntensity"].asFloat();
    if (windDirection == "no") windKind = WindNo;
    if (windDirection == "left") windKind = WindLeft;
    if (windDirection == "right") windKind = WindRight;
}

void RoomAtmosphere::readLight(ValueMap& light, const std::string& source) {
    globalLight = light["GlobalLight"].asString();
    // The ambient level is a fraction of full light; the veil's and the heroine's glow opacities
    // are made from it.
    globalLightIntensity = clampedFloat(light["GlobalLightIntensity"], 0.0f, 1.0f, source, "GlobalLightIntensity");
    auto channel = [&](const char* key) { return GLubyte(clampedInt(light[key], 0, 255, source, key)); };
    globalLightColor = Color3B(channel("GlobalLightRed"), channel("GlobalLightGreen"), channel("GlobalLightBlue"));
}
