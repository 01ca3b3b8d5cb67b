// A small solid block that one hit breaks into debris, freeing the way until the map is built again.
#pragma once

#include "actors/GameObject.h"
#include "actors/Hittable.h"

class DestructibleBloc : public GameObject, public Hittable {
public:
    static DestructibleBloc* create(cocos2d::ValueMap& data);

    bool init() override;
    bool initWithData(cocos2d::ValueMap& data) override;
    // The break: no collision, no picture, a burst of debris, the impact sound.
    void die() override;

protected:
    DestructibleBloc() = default;
    // The look and the box of a block of `side` pixels, with its name and the type that tells
    // which kind it is.
    bool buildBlock(const std::string& frame, float side, const std::string& name);
};
