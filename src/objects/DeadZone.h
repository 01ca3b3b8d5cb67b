// An invisible area, such as a bottomless pit, that takes the heroine out of play; creatures keep
// away from it.
#pragma once

#include "actors/GameObject.h"

class DeadZone final : public GameObject {
public:
    // Dead zones are measured in tiles of 24 pixels.
    static constexpr float kTile = 24.0f;

    static DeadZone* create(cocos2d::ValueMap& data);
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    DeadZone() = default;
};
