// A solid square block of level tiles.
#pragma once

#include "actors/GameObject.h"

class SquareObject final : public GameObject {
public:
    static SquareObject* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;

private:
    SquareObject() = default;
};
