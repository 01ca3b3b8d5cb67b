// A coloured point light of the map: no picture, only a halo of the map's colour, radius and
// strength. It stays in the room's light list only while it is near the view or the heroine.
#pragma once

#include "actors/GameObject.h"

class LightingShader;
class LightSource;

class ColorLight final : public GameObject {
public:
    static ColorLight* create(cocos2d::ValueMap& data, LightingShader* lighting);
    ~ColorLight() override;

    // "LightRadius", "LightRed", "LightGreen", "LightBlue" (0..255), "LightIntensity" (0..1).
    virtual bool init(cocos2d::ValueMap& data, LightingShader* lighting);
    void update(float dt) override;

    // Whether a light of `radius` at `p` reaches within (halfWidth, halfHeight) of `centre`.
    static bool reaches(const cocos2d::Vec2& p, float radius, const cocos2d::Vec2& centre, float halfWidth,
                        float halfHeight);

    LightSource* light = nullptr;       // owned
    LightingShader* lighting = nullptr; // held, so the light can always leave its list
    float radius = 0.0f;
    bool lit = false;

private:
    ColorLight() = default;
    using GameObject::init;
};
