// Coloured layers: one white-textured quad tinted with the layer's colour and opacity.
#include "2d/LayerColor.h"

#include "base/Director.h"
#include "renderer/Renderer.h"

namespace cocos2d {

// Builds a layer and draws it as a single tinted quad. The create overloads lead to the one with a
// size, which leaves the setup to initWithColor. That splits the Color4B in two, its rgb going to
// the node's colour and its alpha to the node's opacity, so the cascade and later setColor or
// setOpacity calls reach the fill. draw then reads the displayed values and the content size
// afresh.
LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init, which calls
    // back into initWithColor without end.
    if (!Layer::init()) return false;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setColor(Color3B(color));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const Mat4& t, uint32_t) {
    // An empty layer adds no quad; its children are still visited.
    if (!renderer || _contentSize.width <= 0.0f || _contentSize.height <= 0.0f) return;
    // Straight (not premultiplied) colour: the layer blends with SRC_ALPHA by default.
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    V2F_C4B_T2F_Quad quad;
    const float corners[4][2] = {{0.0f, 0.0f},
                                 {_contentSize.width, 0.0f},
                                 {0.0f, _contentSize.height},
                                 {_contentSize.width, _contentSize.height}};
    // Same order as corners, so index i pairs each vertex with its position.
    V2F_C4B_T2F* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        vertices[i]->x = t.m[0] * corners[i][0] + t.m[4] * corners[i][1] + t.m[12];
        vertices[i]->y = t.m[1] * corners[i][0] + t.m[5] * corners[i][1] + t.m[13];
        vertices[i]->color = color;
        // The same texel for all four corners, so the texture adds no variation across the quad.
        vertices[i]->u = 0.5f;
        vertices[i]->v = 0.5f;
    }
    renderer->addQuads(renderer->getWhiteTexture(), _blendFunc, &quad, 1, _glProgramState);
}

} // namespace cocos2d
