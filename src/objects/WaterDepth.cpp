// The still water: plain tiles, and triggers as deep as the tiles.
#include "objects/WaterDepth.h"

USING_NS_CC;

WaterDepth* WaterDepth::create(ValueMap& data) {
    auto* water = new (std::nothrow) WaterDepth();
    if (water && water->initWithData(data)) {
        water->autorelease();
        return water;
    }
    delete water;
    return nullptr;
}

bool WaterDepth::initWithData(ValueMap& data) {
    return initPiece(
        data,
        [](float across, float down) {
            return Shape{"water_bloc", false, Size(across * 24, down * 24 - 15), Size(across * 24, down * 24)};
        },
        {});
}
