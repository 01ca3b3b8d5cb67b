// The lizard: a spear fighter on the knight's skeleton, with a shield it raises overhead when
// the heroine drops onto it, and a counter after a blocked blow.
#pragma once

#include "enemies/Knight.h"

class Lizard final : public Knight {
public:
    static const std::array<std::string, AnimCount> animationNames;

    static Lizard* create(cocos2d::ValueMap& data);

private:
    Lizard();
};
