// A climbable rope: a tiled picture and a thin trigger.
#pragma once

#include "actors/GameObject.h"

class Rope final : public GameObject {
public:
    static Rope* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    Rope() = default;
};
