// The CRT screen look: curvature, rounded corners, scanlines and the tube's gamma, computed for the
// window's size.
#pragma once

#include "effects/ShaderProg.h"

class Crt2Shader final : public ShaderProg {
public:
    // A new program, retained for its creator (who releases it); null when it does not build.
    static Crt2Shader* create();

    void initCustomUniforms() override {}
    // "screenSize" = the window's frame size.
    void updateCustomUniforms() override;

    cocos2d::Vec2 screenSize;

private:
    Crt2Shader() = default;
};
