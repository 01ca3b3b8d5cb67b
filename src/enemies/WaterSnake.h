// The water snake: a rising snake of the water, whose head hurts by 1.
#pragma once

#include "enemies/RisingSnake.h"

class WaterSnake final : public RisingSnake {
public:
    static WaterSnake* create(cocos2d::ValueMap& data);

private:
    WaterSnake() : RisingSnake(kKind) {}
    static const Kind kKind;
};
