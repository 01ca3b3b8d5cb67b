// The fire snake: a rising snake of the lava, whose burning head hurts by 2.
#pragma once

#include "enemies/RisingSnake.h"

class FireSnake final : public RisingSnake {
public:
    static FireSnake* create(cocos2d::ValueMap& data);

private:
    FireSnake() : RisingSnake(kKind) {}
    static const Kind kKind;
};
