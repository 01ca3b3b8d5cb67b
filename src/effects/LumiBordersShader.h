// The bright rounded frame along the screen edges, over the sprite's own picture.
#pragma once

#include "effects/ShaderProg.h"

class LumiBordersShader final : public ShaderProg {
public:
    // A new program, retained for its creator (who releases it); null when it does not build.
    static LumiBordersShader* create();

    void initCustomUniforms() override {}
    // "screenSize" = the window's frame size (times the display's pixel ratio, 1 on the desktop).
    void updateCustomUniforms() override;

    cocos2d::Vec2 screenSize;

private:
    LumiBordersShader() = default;
};
