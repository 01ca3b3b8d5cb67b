// Sprite frames and their lazily loaded textures.
#include "2d/SpriteFrame.h"

#include "base/Director.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {
// Describes a rectangle of a texture together with its rotation, trim offset and untrimmed size. A
// frame holds a texture given to it or a filename to load one from; in the second case nothing is
// loaded until getTexture is first called. The create functions pass a new frame to make, which
// autoreleases it, or deletes it when init fails.
template <class Init> SpriteFrame* make(Init init, SpriteFrame* frame) {
    if (frame && init(frame)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}
} // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return make(
        [&](SpriteFrame* f) {
            return f->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
        },
        new (std::nothrow) SpriteFrame());
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return make(
        [&](SpriteFrame* f) { return f->initWithTexture(texture, rect, rotated, offset, originalSize); },
        new (std::nothrow) SpriteFrame());
}

SpriteFrame::~SpriteFrame() {
    CC_SAFE_RELEASE(_texture);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    _textureFilename = filename;
    // The null texture leaves _texture empty, the state in which getTexture turns to the filename.
    return initWithTexture(nullptr, rect, rotated, offset, originalSize);
}

Texture2D* SpriteFrame::getTexture() {
    // If the load yields null, _texture stays null and the next call tries again. A frame with
    // neither texture nor filename returns null.
    if (!_texture && !_textureFilename.empty())
        setTexture(Director::getInstance()->getTextureCache()->addImage(_textureFilename));
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Retaining the new texture before releasing the old one keeps it alive even if the old one
    // held its last other reference.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = new (std::nothrow) SpriteFrame();
    if (!copy) return nullptr;
    // The filename is copied as well, so a clone of a frame that is not loaded yet can load the
    // texture itself later.
    copy->_textureFilename = _textureFilename;
    // Reads _texture directly instead of calling getTexture, so cloning triggers no load. The
    // clone shares the texture but holds its own reference.
    copy->initWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
    copy->autorelease();
    return copy;
}

} // namespace cocos2d
