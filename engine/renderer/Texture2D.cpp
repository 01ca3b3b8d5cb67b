// Texture pixels, filtering and the lazy upload.
#include "renderer/Texture2D.h"

#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/GLHeaders.h"
#include "renderer/TextureCoverage.h"

namespace cocos2d {

// Keeps premultiplied pixels in memory and makes the GL texture from them on demand. initWithData
// fills the pixels and drops any earlier upload; getName uploads them when the current context has
// no texture yet; the filter setters record a choice that applyFilter passes to GL once there is a
// texture. _name counts only while _contextGeneration equals GLContext::current(), so after a
// change of context the kept pixels are simply uploaded again.
Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    TextureCoverage::forget(this);
    // A name from an earlier context is left alone: the same number may by now belong to another
    // texture in the current one.
    if (_name != 0 && _contextGeneration == GLContext::current()) {
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
}

bool Texture2D::initWithImage(Image* image) {
    CC_GUARD(image && image->getData(), false, "Texture2D::initWithImage: the image is empty");
    return initWithData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(const unsigned char* rgba, int width, int height) {
    CC_GUARD(rgba && width > 0 && height > 0, false, "Texture2D::initWithData: no pixels");
    // Widened before multiplying, so that large sides do not overflow int.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    _pixels.resize(count * 4);
    // Premultiplied alpha, so that scaled and blended edges never show the colour of clear pixels.
    for (size_t i = 0; i < count; ++i) {
        const unsigned a = rgba[i * 4 + 3];
        // Adding 127 rounds to the nearest value instead of down: colour 101 at alpha 128 gives
        // (12928 + 127) / 255 = 51, where plain division gives 50. Alpha 255 leaves the colour
        // unchanged and alpha 0 makes it 0.
        _pixels[i * 4 + 0] = static_cast<unsigned char>((rgba[i * 4 + 0] * a + 127) / 255);
        _pixels[i * 4 + 1] = static_cast<unsigned char>((rgba[i * 4 + 1] * a + 127) / 255);
        _pixels[i * 4 + 2] = static_cast<unsigned char>((rgba[i * 4 + 2] * a + 127) / 255);
        _pixels[i * 4 + 3] = static_cast<unsigned char>(a);
    }
    _width = width;
    _height = height;
    TextureCoverage::forget(this);
    // A re-initialised texture uploads again.
    if (_name != 0 && _contextGeneration == GLContext::current()) {
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
    // Cleared even when nothing was deleted, so the next getName uploads the new pixels and size.
    _name = 0;
    _contextGeneration = 0;
    return true;
}

void Texture2D::setAliasTexParameters() {
    _antiAlias = false;
    applyFilter();
}

void Texture2D::setAntiAliasTexParameters() {
    _antiAlias = true;
    applyFilter();
}

void Texture2D::applyFilter() {
    // Before the upload only the flag changes; getName calls here again once the texture exists.
    if (_name == 0 || _contextGeneration != GLContext::current()) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    const GLint filter = _antiAlias ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
    // setting the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Uploading leaves the new texture bound, but a name already made is returned without binding, so
// callers must not count on the binding.
unsigned int Texture2D::getName() {
    const unsigned int context = GLContext::current();
    if (context == 0 || _pixels.empty()) return 0;
    if (_name != 0 && _contextGeneration == context) return _name;
    // A name from a context that has gone is not ours to delete: start afresh in this one.
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    // Both fields must be set before applyFilter, which returns early when they do not match the
    // current context.
    _name = name;
    _contextGeneration = context;
    applyFilter();
    return _name;
}

} // namespace cocos2d
