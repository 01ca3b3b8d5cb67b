// The point light a glowing enemy carries: one record listed in its room's lighting while the enemy
// lives, taken off the list and given back when the enemy goes.
#pragma once

#include "cocos2d.h"

#include <string>

class LightingShader;
class LightSource;

class EnemyGlow final {
public:
    EnemyGlow() = default;
    EnemyGlow(const EnemyGlow&) = delete;
    EnemyGlow& operator=(const EnemyGlow&) = delete;
    // Off the room's list, then deleted; the room's lighting let go.
    ~EnemyGlow();

    // Makes the record with its tint, label and level and lists it in `lighting` (may be null).
    void light(LightingShader* lighting, cocos2d::Color3B colour, const std::string& name, float level);
    // Over a point of the room, `diameter` px wide at the camera's zoom; the halo takes
    // `haloOpacity` and a width of opacity / 255 of the light's.
    void place(const cocos2d::Vec2& worldPosition, float diameter, float haloOpacity);
    void switchOff();
    bool isOn() const;

    LightSource* source = nullptr;      // owned
    LightingShader* lighting = nullptr; // one reference held
};
