// The sprite batch node every room layer uses for a sprite sheet. It draws as a plain batch; the
// room hands it its lighting, and the settings below travel with it for the objects that read them.
#pragma once

#include "cocos2d.h"

#include <string>

class LightingShader;

class SpriteBatchShader final : public cocos2d::SpriteBatchNode {
public:
    // A batch on the texture `texture` (a texture-cache key or file name); null when unavailable.
    static SpriteBatchShader* create(const std::string& texture);

    // The engine's batch set-up with the default capacity, then the settings below.
    virtual bool initWithFile(const std::string& texture);

    LightingShader* lighting = nullptr; // the room's, not held
    bool lightingOff = false;
    bool receivesLight = true;
    float lightFactor = 0.2f; // the heroine's sheet and the torches' set 1.0
    float lightBoost = 2.0f;
    std::string textureName;

private:
    SpriteBatchShader() = default;
};
