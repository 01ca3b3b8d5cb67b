// Room light lists and the lighting pass.
#include "effects/LightingShader.h"

#include "effects/LightSource.h"

#include <algorithm>

USING_NS_CC;

namespace {

const int kLightWidth = 480;
const int kLightHeight = 270;

// Light positions count from the screen's centre, where the game's root layer sits.
Mat4 fromScreenCentre() {
    return Mat4::translation(kLightWidth * 0.5f, kLightHeight * 0.5f);
}

} // namespace

bool LightingShader::passEnabled = false;
float LightingShader::fadeFactor = 1.0f;

void LightingShader::resetPass() {
    passEnabled = false;
    fadeFactor = 1.0f;
}

LightingShader* LightingShader::create() {
    auto* shader = new (std::nothrow) LightingShader();
    if (shader && shader->init()) {
        shader->autorelease();
        return shader;
    }
    delete shader;
    return nullptr;
}

bool LightingShader::init() {
    return lightTexture() != nullptr;
}

RenderTexture* LightingShader::lightTexture() {
    static RenderTexture* texture = [] {
        RenderTexture* made = RenderTexture::create(kLightWidth, kLightHeight, Texture2D::PixelFormat::RGBA8888);
        if (made) {
            made->retain(); // for the life of the process
            made->setKeepMatrix(true);
        }
        return made;
    }();
    return texture;
}

void LightingShader::addLight(LightSource* light) {
    if (light && !hasLight(light)) lights.push_back(light);
}

void LightingShader::removeLight(LightSource* light) {
    auto found = std::find(lights.begin(), lights.end(), light);
    if (found != lights.end()) lights.erase(found);
}

bool LightingShader::hasLight(const LightSource* light) const {
    return std::find(lights.begin(), lights.end(), light) != lights.end();
}

GLubyte LightingShader::veilOpacity(float factor) const {
    return LightSource::clampOpacity((255.0f - intensity * 255.0f) * factor);
}

void LightingShader::drawPass(Renderer* renderer, Sprite* ambient, float factor) {
    RenderTexture* texture = lightTexture();
    if (!renderer || !texture) return;
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    if (ambient) {
        ambient->setColor(color);
        ambient->visit(renderer, Mat4::IDENTITY, 0);
    }
    const Mat4 centre = fromScreenCentre();
    for (LightSource* light : lights)
        if (light->enabled) light->halo->visit(renderer, centre, 0);
    texture->end();

    // Where the texture is white the room keeps its colours; elsewhere it is multiplied toward
    // the texture as far as the veil's opacity goes.
    Sprite* veil = texture->getSprite();
    veil->setBlendFunc({blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA});
    veil->setPosition(kLightWidth * 0.5f, kLightHeight * 0.5f);
    veil->setOpacity(veilOpacity(factor));
    veil->visit(renderer, Mat4::IDENTITY, 0);
}
