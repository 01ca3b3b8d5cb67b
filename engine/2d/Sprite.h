// A textured rectangle: a whole texture, a part of one, or a sprite frame of a sheet.
//
// The anchor is the middle. Flipping mirrors the picture (and its trim offset) without moving the
// node. Outside a batch node a sprite queues its own quad; consecutive sprites on one texture with
// one blend function still draw in one call. Inside a batch node it draws with the batch's texture.
#pragma once

#include "2d/Node.h"
#include "base/Types.h"
#include "renderer/Quad.h"

#include <string>

namespace cocos2d {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite: no texture, draws nothing until given one.
    static Sprite* create();
    // The whole picture of a file, through the texture cache; null when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (logged) when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    // --- picture ---
    virtual void setTexture(Texture2D* texture);
    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& frameName);
    // A new frame describing what the sprite shows now.
    virtual SpriteFrame* getSpriteFrame() const;
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // --- drawing ---
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // The quad in world space with the displayed colour and opacity (premultiplied).
    V2F_C4B_T2F_Quad makeQuad(const Mat4& transform) const;
    // The batch node the sprite draws through, or null.
    SpriteBatchNode* getBatchNode() const { return _batchNode; }
    void setBatchNode(SpriteBatchNode* batchNode) { _batchNode = batchNode; }

protected:
    Sprite() = default;
    // allocate, run init, autorelease; null when init fails
    template <class Init> static Sprite* make(Init init);
    void updateCorners();
    void updateTextureCoords();

    Texture2D* _texture = nullptr;
    SpriteBatchNode* _batchNode = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffsetPositionFromCenter;
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // Corners in node space (bl, br, tl, tr) and their texture coordinates.
    V2F_C4B_T2F_Quad _quad;
};

} // namespace cocos2d
