// The border-light program and its screen-size uniform.
#include "effects/LumiBordersShader.h"

#include "effects/ShaderSources.h"

// Builds the border program on the default vertex stage and supplies the frame size by which its
// fragment stage divides the window position.
USING_NS_CC;

LumiBordersShader* LumiBordersShader::create() {
    return build(new (std::nothrow) LumiBordersShader(), ShaderSources::bordersFragment, nullptr);
}

void LumiBordersShader::updateCustomUniforms() {
    const float pixelRatio = 1.0f;
    screenSize = frameSize() * pixelRatio;
    setUniformVec2("screenSize", screenSize);
}
