// The fire lizard: the lizard of the hot zones. Besides the lizard's spear, shield and counter,
// it charges and shoots a ball straight ahead, at times away from a heroine behind it. It answers
// to the lizard's name and type.
#pragma once

#include "enemies/Knight.h"

class LizardFire final : public Knight {
public:
    static const std::array<std::string, AnimCount> animationNames;

    static LizardFire* create(cocos2d::ValueMap& data);

private:
    LizardFire();
};
