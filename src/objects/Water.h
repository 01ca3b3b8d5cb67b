// The water surface: a row of animated water tiles ("water" in the maps).
#pragma once

#include "objects/WaterPiece.h"

class Water final : public WaterPiece {
public:
    static Water* create(cocos2d::ValueMap& data);
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    Water() = default;
};
