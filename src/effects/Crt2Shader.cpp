// The CRT program and its screen-size uniform.
#include "effects/Crt2Shader.h"

#include "effects/ShaderSources.h"

USING_NS_CC;

Crt2Shader* Crt2Shader::create() {
    return build(new (std::nothrow) Crt2Shader(), ShaderSources::crtFragment, ccPositionTextureColor_vert);
}

void Crt2Shader::updateCustomUniforms() {
    screenSize = frameSize();
    setUniformVec2("screenSize", screenSize);
}
