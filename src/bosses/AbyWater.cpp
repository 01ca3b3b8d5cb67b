// Abyssiar's water wave.
#include "bosses/AbyWater.h"

#include <cmath>

// Sizes a water column to the view and leaves it paused and transparent, ready for the boss to
// show.
USING_NS_CC;

namespace {
const WaterColumn::Style kAbyWaterStyle = {1, "abyssiar", "water_head", "water_head_0000.png", "water_base",
                                   "water_base_0000.png", false};
} // namespace

AbyWater* AbyWater::create(bool flip) {
    auto* wave = new AbyWater();
    if (!wave->initWithFlip(flip)) {
        delete wave;
        return nullptr;
    }
    wave->autorelease();
    return wave;
}

float AbyWater::widthFor(float visibleWidth) {
    // A 480 px view holds 13 whole pieces, 468 px, and gives 468 + 96 = 564.
    const float v = std::floor(visibleWidth);
    return v - std::fmod(v, 36.0f) + 72 + 24;
}

bool AbyWater::initWithFlip(bool flip) {
    const float width = widthFor(Director::getInstance()->getVisibleSize().width);
    // The column is built only if initWithPower succeeded.
    if (!initWithPower(kAbyWaterStyle.basePower) || !initColumn(kAbyWaterStyle, Size(width, 36), flip, nullptr)) return false;
    pauseObject();
    if (sprite) sprite->setOpacity(0);
    return true;
}
