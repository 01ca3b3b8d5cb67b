// The sprite batch node every room layer uses for a sprite sheet. For now it draws as a plain batch;
// the lighting shader settings join it with the lighting work.
#pragma once

#include "cocos2d.h"

#include <string>

class SpriteBatchShader final : public cocos2d::SpriteBatchNode {
public:
    // A batch on the texture `texture` (a texture-cache key or file name); null when unavailable.
    static SpriteBatchShader* create(const std::string& texture);

private:
    SpriteBatchShader() = default;
};
