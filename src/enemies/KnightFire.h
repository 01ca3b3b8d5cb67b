// The fire knight: the knight of the hot zones, twice as tough and as strong, whose sword also
// throws the heroine back. It raises its shield overhead when she drops onto it and may strike
// back after a blocked blow. It answers to the knight's name and type.
#pragma once

#include "enemies/Knight.h"

class KnightFire final : public Knight {
public:
    static const std::array<std::string, AnimCount> animationNames;

    static KnightFire* create(cocos2d::ValueMap& data);

private:
    KnightFire();
};
