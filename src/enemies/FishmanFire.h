// The fire fish man: the fish man of the hot zones, tougher and harder hitting, with its own
// sheet. It answers to the fish man's name and type, and a stop of its current action leaves its
// memory of the heroine's drop as it was.
#pragma once

#include "enemies/Fishman.h"

class FishmanFire final : public Fishman {
public:
    static const std::array<std::string, 8> animationNames;

    static FishmanFire* create(cocos2d::ValueMap& data);

private:
    FishmanFire();
};
