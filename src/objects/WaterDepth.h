// The still water below a surface ("water_bloc" in the maps).
#pragma once

#include "objects/WaterPiece.h"

class WaterDepth final : public WaterPiece {
public:
    static WaterDepth* create(cocos2d::ValueMap& data);
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    WaterDepth() = default;
};
