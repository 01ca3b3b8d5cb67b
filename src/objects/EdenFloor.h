// A decorative floor strip, only drawn.
#pragma once

#include "actors/GameObject.h"

class EdenFloor final : public GameObject {
public:
    static EdenFloor* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    EdenFloor() = default;
};
