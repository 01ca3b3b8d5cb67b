// SpriteBatchShader: a sprite batch node on a sheet's texture.
#include "effects/SpriteBatchShader.h"

// Builds a batch node from a texture and resets its light settings; create hands back an
// autoreleased node or deletes the failed one.
USING_NS_CC;

SpriteBatchShader* SpriteBatchShader::create(const std::string& texture) {
    auto* batch = new (std::nothrow) SpriteBatchShader();
    if (batch && batch->initWithFile(texture)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

bool SpriteBatchShader::initWithFile(const std::string& texture) {
    // The settings are written only once the engine's set-up has succeeded.
    if (!SpriteBatchNode::initWithFile(texture, DEFAULT_CAPACITY)) return false;
    lighting = nullptr;
    lightingOff = false;
    receivesLight = true;
    lightFactor = 0.2f;
    lightBoost = 2.0f;
    textureName = texture;
    return true;
}
