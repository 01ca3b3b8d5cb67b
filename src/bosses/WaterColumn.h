// A water column: a strip of animated water, one head piece and base pieces 36 px apart, with a hit
// zone 8 px inside the whole strip. AbyWater lays it flat as a wave; WaterBlast stands it up as a
// geyser. Both build it here from the values of their Style.
#pragma once

#include "actors/HitZonePowered.h"

class WaterColumn : public HitZonePowered {
public:
    struct Style {
        int basePower;
        const char* sheet;
        const char* headAnimation;
        const char* headFrame;
        const char* baseAnimation;
        const char* baseFrame;
        // Pieces turned a quarter clockwise and laid along y (the geyser).
        bool upright;
    };

    // How many base pieces fill a strip of that length after its 24 px head section.
    static int baseCount(float length);

protected:
    WaterColumn() = default;
    // After initWithPower: the strip of size W x H; `mirrored`: the head at larger x, every piece mirrored (flat strips).
    bool initColumn(const Style& style, cocos2d::Size size, bool mirrored, const cocos2d::Vec2* nodePosition);
};
