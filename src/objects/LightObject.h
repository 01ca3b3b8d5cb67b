// A torch of the map: a still flame picture and a warm halo in the room's lighting.
#pragma once

#include "actors/GameObject.h"

class LightingShader;
class LightSource;

class LightObject final : public GameObject {
public:
    static LightObject* create(cocos2d::ValueMap& data, LightingShader* lighting);
    // Takes its light off the room's list and frees it.
    ~LightObject() override;

    // A torch showing `frameName` at `position`, for code that places one itself.
    virtual bool initWithPosition(const cocos2d::Vec2& position, const std::string& frameName,
                                  LightingShader* lighting);
    virtual bool initWithData(cocos2d::ValueMap& data, LightingShader* lighting);
    // The halo follows the torch on screen: 130 pixels wide at zoom 1, opacity 91.
    void update(float dt) override;

    LightSource* light = nullptr;       // owned
    LightingShader* lighting = nullptr; // held, so the light can always leave its list

private:
    LightObject() = default;
    using GameObject::initWithData;
    bool setUp(const std::string& frameName, LightingShader* shader);
};
