// Sprites: picture rectangle, flipping, trim offsets and the quad they draw.
#include "2d/Sprite.h"

#include "2d/SpriteBatchNode.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/LogOnce.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

#include <utility>

namespace cocos2d {

// Turns a texture, an image file or a sprite frame into one textured quad. The create functions
// run their init through make, and the init functions end in the three-argument initWithTexture,
// which resets the sprite to its defaults. Corners in node space and texture coordinates are
// stored in _quad; the setters for texture, rectangle, frame and flipping recompute the part they
// affect. Drawing therefore only copies _quad, transforms and colours the copy, and queues it.
template <class Init> Sprite* Sprite::make(Init init) {
    Sprite* sprite = new (std::nothrow) Sprite();
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return make([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite::~Sprite() {
    CC_SAFE_RELEASE(_texture);
}

bool Sprite::init() {
    // A null texture is accepted by this overload, unlike the one that takes only a texture.
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    CC_GUARD(texture, false, "Sprite::initWithTexture: the texture is null");
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Flips and offset are reset before setTextureRect below, because the corner and coordinate
    // updates read them.
    _flippedX = _flippedY = false;
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // This computes coordinates from the rectangle still in place; setTextureRect then redoes them
    // for the new one, so it comes last.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    CC_GUARD(frame, false, "Sprite::initWithSpriteFrame: the frame is null");
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The init above made the trimmed rectangle the whole box; this adds the frame's offset and
    // its untrimmed size.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        if (firstReportOf("frame " + frameName)) CCLOG("Sprite: no frame named %s", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

// --- picture ---------------------------------------------------------------------------------------------

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    // Texture coordinates are fractions of the texture's size, so the same rectangle needs new
    // ones on another texture. The corners depend only on rectangle, box and offset, and stay as
    // they are.
    updateTextureCoords();
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    _rect = rect;
    // The untrimmed size becomes the content size, and must be set before updateCorners, which
    // centres the rectangle in it.
    setContentSize(untrimmedSize);
    updateTextureCoords();
    updateCorners();
}

void Sprite::updateCorners() {
    // The trimmed picture sits in the untrimmed box, moved by the frame's offset (mirrored when flipped).
    Vec2 offset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    // For a 100 x 80 box, a 60 x 40 rectangle and offset (5, -10), the lower left corner is (5 +
    // 20, -10 + 20) = (25, 10) and the picture spans x 25 to 85. Flipped in x it starts at -5 + 20
    // = 15 and spans 15 to 75, the mirror image within the same box.
    _offsetPosition.x = offset.x + (_contentSize.width - _rect.size.width) / 2.0f;
    _offsetPosition.y = offset.y + (_contentSize.height - _rect.size.height) / 2.0f;
    const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.x = x1, _quad.bl.y = y1;
    _quad.br.x = x2, _quad.br.y = y1;
    _quad.tl.x = x1, _quad.tl.y = y2;
    _quad.tr.x = x2, _quad.tr.y = y2;
}

void Sprite::updateTextureCoords() {
    // Avoids dividing by a zero size. The old coordinates stay until setTexture brings a different
    // texture or the rectangle or a flip changes.
    if (!_texture || _texture->getPixelsWide() == 0 || _texture->getPixelsHigh() == 0) return;
    const float w = static_cast<float>(_texture->getPixelsWide());
    const float h = static_cast<float>(_texture->getPixelsHigh());
    // Texture rows run top-down: v = 0 is the top of the picture.
    if (_rectRotated) {
        // Stored a quarter turn clockwise: the displayed width runs down the texture.
        float left = _rect.origin.x / w, right = (_rect.origin.x + _rect.size.height) / w;
        // The rectangle's size is the displayed one, so width and height trade places here. On a
        // 100 x 200 texture, origin (10, 20) and size 30 x 50 give u from 0.1 to 0.6 and v from
        // 0.1 to 0.25.
        float top = _rect.origin.y / h, bottom = (_rect.origin.y + _rect.size.width) / h;
        // Displayed x runs along v in a rotated picture, so a horizontal flip swaps top and bottom
        // rather than left and right.
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bl.u = left, _quad.bl.v = top;
        _quad.br.u = left, _quad.br.v = bottom;
        _quad.tl.u = right, _quad.tl.v = top;
        _quad.tr.u = right, _quad.tr.v = bottom;
    } else {
        float left = _rect.origin.x / w, right = (_rect.origin.x + _rect.size.width) / w;
        float top = _rect.origin.y / h, bottom = (_rect.origin.y + _rect.size.height) / h;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        // Node y grows upwards while v grows downwards, so without a flip the bottom corners get
        // the larger v.
        _quad.bl.u = left, _quad.bl.v = bottom;
        _quad.br.u = right, _quad.br.v = bottom;
        _quad.tl.u = left, _quad.tl.v = top;
        _quad.tr.u = right, _quad.tr.v = top;
    }
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    CC_GUARD(frame, , "Sprite::setSpriteFrame: the frame is null");
    // Stored first because updateCorners, reached through setTextureRect, reads it.
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    // For a frame made from a filename, getTexture may load the image at this point.
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        if (firstReportOf("frame " + frameName)) CCLOG("Sprite: no frame named %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The offset is passed unflipped and the flips are not part of the frame, so a sprite given
    // this frame applies its own flipping to it.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                          _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // The rectangle is compared first, so a frame that has not loaded its texture yet only does so
    // when the rectangles match. Rotation, offset and untrimmed size are not compared.
    return frame && frame->getRect().equals(_rect) && frame->getTexture() == _texture;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    // A flip swaps the texture coordinates, and also moves the corners when the trim offset is not
    // zero, so both are recomputed.
    updateTextureCoords();
    updateCorners();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateTextureCoords();
    updateCorners();
}

// --- drawing -----------------------------------------------------------------------------------------------

V2F_C4B_T2F_Quad Sprite::makeQuad(const Mat4& t) const {
    V2F_C4B_T2F_Quad quad = _quad;
    // Colours are premultiplied by the opacity, as the textures are.
    const unsigned a = _displayedOpacity;
    // Integer division rounds down: red 200 at opacity 128 becomes 200 * 128 / 255 = 100.
    const Color4B color(static_cast<GLubyte>(_displayedColor.r * a / 255),
                        static_cast<GLubyte>(_displayedColor.g * a / 255),
                        static_cast<GLubyte>(_displayedColor.b * a / 255), static_cast<GLubyte>(a));
    for (V2F_C4B_T2F* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        // Both inputs are saved first, since v->x is overwritten before the new y is computed from
        // the old x.
        const float x = v->x, y = v->y;
        // The matrix is stored by columns: elements 12 and 13 hold the translation.
        v->x = t.m[0] * x + t.m[4] * y + t.m[12];
        v->y = t.m[1] * x + t.m[5] * y + t.m[13];
        v->color = color;
    }
    return quad;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // A batched sprite is drawn by its batch node.
    if (_batchNode || !_texture || !renderer) return;
    const V2F_C4B_T2F_Quad quad = makeQuad(transform);
    renderer->addQuads(_texture, _blendFunc, &quad, 1, _glProgramState);
}

} // namespace cocos2d
