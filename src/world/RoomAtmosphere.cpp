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

void RoomAtmosphere::readWeather(ValueMap& weather, const char* meteoConstantKey,
                                 const char* windConstantKey) {
    meteo = weather["Meteo"].asString();
    meteoConstant = weather[meteoConstantKey].asBool();
    meteoIntensity = weather["MeteoIntensity"].asFloat();
    meteoKind = meteo == "rain" ? MeteoRain : meteo == "snow" ? MeteoSnow : MeteoNone;
    windDirection = weather["WindDirection"].asString();
    windConstant = weather[windConstantKey].asBool();
    windIntensity = weather["WindIntensity"].asFloat();
    if (windDirection == "no") windKind = WindNo;
    if (windDirection == "left") windKind = WindLeft;
    if (windDirection == "right") windKind = WindRight;
}

void RoomAtmosphere::readLight(ValueMap& light) {
    globalLight = light["GlobalLight"].asString();
    globalLightIntensity = light["GlobalLightIntensity"].asFloat();
    globalLightColor = Color3B(GLubyte(light["GlobalLightRed"].asInt() & 0xff),
                               GLubyte(light["GlobalLightGreen"].asInt() & 0xff),
                               GLubyte(light["GlobalLightBlue"].asInt() & 0xff));
}
