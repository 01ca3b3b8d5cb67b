// The water surface: animated tiles, a thin trigger along the top and a one-tile-deep area.
#include "objects/Water.h"

USING_NS_CC;

Water* Water::create(ValueMap& data) {
    auto* water = new (std::nothrow) Water();
    if (water && water->initWithData(data)) {
        water->autorelease();
        return water;
    }
    delete water;
    return nullptr;
}

bool Water::initWithData(ValueMap& data) {
    return initPiece(
        data,
        [](float across, float) {
            return Shape{"water_0000", true, Size(across * 24, 9), Size(across * 24, 24)};
        },
        {"WaterSurface"});
}
