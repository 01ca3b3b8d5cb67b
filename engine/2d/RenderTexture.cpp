// Render textures: the frame buffer object, its begin/end commands and reading the picture back.
#include "2d/RenderTexture.h"

#include "2d/Sprite.h"
#include "base/Director.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/GLHeaders.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCoverage.h"

#include <cstring>
#include <memory>
#include <vector>

namespace cocos2d {

namespace {

// Frame buffer objects through OpenGL 3.0 / ARB_framebuffer_object, or the older EXT extension.
bool hasCoreFramebuffers() {
    // Decides which set of entry points the helpers below use; names made through one set are
    // bound and deleted through the same one.
    return GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object;
}

bool framebuffersAvailable() {
    return hasCoreFramebuffers() || GLEW_EXT_framebuffer_object;
}

void bindFramebuffer(GLuint name) {
    if (hasCoreFramebuffers())
        glBindFramebuffer(GL_FRAMEBUFFER, name);
    else
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, name);
}

// Asks the driver for the binding, so whichever target was in use can be put back later.
GLint currentFramebuffer() {
    GLint name = 0;
    glGetIntegerv(hasCoreFramebuffers() ? GL_FRAMEBUFFER_BINDING : GL_FRAMEBUFFER_BINDING_EXT, &name);
    return name;
}

void deleteFramebuffer(GLuint name) {
    if (hasCoreFramebuffers())
        glDeleteFramebuffers(1, &name);
    else
        glDeleteFramebuffersEXT(1, &name);
}

} // namespace

// A failed init may leave members null; the destructor copes with that, so deleting is enough.
RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    auto* texture = new (std::nothrow) RenderTexture();
    if (texture && texture->initWithWidthAndHeight(width, height, format)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

RenderTexture::~RenderTexture() {
    CC_SAFE_RELEASE(_sprite);
    CC_SAFE_RELEASE(_texture);
    // Frame buffer names belong to one context. In a later context the same number could be
    // another object, so it is deleted only in the context that made it.
    if (_framebuffer != 0 && _contextGeneration == GLContext::current()) deleteFramebuffer(_framebuffer);
}

// Makes the texture and its sprite only; the frame buffer waits for prepareFramebuffer, so no
// context is needed for that part yet.
bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat) {
    CC_GUARD(width > 0 && height > 0, false, "RenderTexture: no size (%d x %d)", width, height);
    if (!Node::init()) return false;
    _width = width;
    _height = height;
    // Clear pixels: the first upload in a context gives the frame buffer its storage.
    const std::vector<unsigned char> clear(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // The reference from new is this object's own, given back in the destructor.
    _texture = new Texture2D();
    _texture->initWithData(clear.data(), width, height);
    TextureCoverage::markDrawnByGL(_texture);
    setSprite(Sprite::createWithTexture(_texture));
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    // Without a sprite there is nothing to show, so create() fails as well.
    return _sprite != nullptr;
}

// The flip is applied to whichever sprite is set, including one supplied by the caller.
void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    // GL rows run bottom-up: flipped, the picture shows the right way up.
    if (_sprite) _sprite->setFlippedY(true);
}

void RenderTexture::queue(const std::function<void(RenderTexture*, Renderer*)>& command, Renderer::Target target) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Leaves before retain(), which would otherwise have no matching release.
    if (!renderer) return;
    // The render texture stays alive until its queued work has run.
    retain();
    // The deleter gives back the reference taken above. Copies of the command share this pointer,
    // so the release comes once, when the last copy is destroyed, even if the command never ran.
    std::shared_ptr<RenderTexture> self(this, [](RenderTexture* rt) { rt->release(); });
    renderer->addCustomCommand([self, command](Renderer* r) { command(self.get(), r); }, target);
}

// Nothing is bound yet when this returns: the work happens when the renderer reaches the command.
// Whatever is to land in the texture must be queued after this and before end().
void RenderTexture::begin() {
    queue([](RenderTexture* rt, Renderer* r) { rt->onBegin(r); }, Renderer::Target::Enters);
}

// The colour is captured by value, because the command runs after this call has returned.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    queue(
        [r, g, b, a](RenderTexture* rt, Renderer* renderer) {
            // Binding comes first; clearing before it would wipe the target that was in use.
            rt->onBegin(renderer);
            rt->onClear(r, g, b, a);
        },
        Renderer::Target::Enters);
}

void RenderTexture::end() {
    queue([](RenderTexture* rt, Renderer* r) { rt->onEnd(r); }, Renderer::Target::Leaves);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

// Makes the frame buffer on first use and again whenever the context generation changes. The
// texture becomes its colour attachment, so drawing into one fills the other.
bool RenderTexture::prepareFramebuffer() {
    const unsigned int context = GLContext::current();
    if (context == 0 || !framebuffersAvailable()) return false;
    // The usual case after the first call: same context, nothing to make.
    if (_framebuffer != 0 && _contextGeneration == context) return true;
    // A frame buffer of a window that has gone is not ours to delete.
    const GLuint texture = _texture->getName();
    GLuint name = 0;
    if (hasCoreFramebuffers()) {
        glGenFramebuffers(1, &name);
        glBindFramebuffer(GL_FRAMEBUFFER, name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) name = 0;
    } else {
        glGenFramebuffersEXT(1, &name);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, name);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
        if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) name = 0;
    }
    if (name == 0) CCLOG("RenderTexture: the %d x %d frame buffer is incomplete", _width, _height);
    _framebuffer = name;
    _contextGeneration = context;
    // A zero name counts as not made, so the next call tries again, and onClear does nothing
    // meanwhile.
    return _framebuffer != 0;
}

// Saves projection, frame buffer and viewport in members for onEnd. There is one slot for each, so
// a second begin on the same object before its end would overwrite them; different render textures
// may nest.
void RenderTexture::onBegin(Renderer* renderer) {
    // Saved ahead of the GL check, since onEnd restores the projection even when GL is not ready.
    _oldProjection = renderer->getProjection();
    // One unit becomes one pixel, with the origin at the bottom left: in a 256 x 128 texture,
    // (256, 128) is the top right corner.
    if (!_keepMatrix)
        renderer->setProjection(Mat4::orthographic(0.0f, static_cast<float>(_width), 0.0f,
                                                   static_cast<float>(_height), -1024.0f, 1024.0f));
    if (!GLContext::isReady()) return;
    // Read before prepareFramebuffer, which binds the new frame buffer when it makes one.
    _oldFramebuffer = currentFramebuffer();
    glGetIntegerv(GL_VIEWPORT, _oldViewport);
    if (!prepareFramebuffer()) return;
    bindFramebuffer(_framebuffer);
    glViewport(0, 0, _width, _height);
}

void RenderTexture::onClear(float r, float g, float b, float a) {
    // With no frame buffer of our own, the clear would hit whatever is bound, such as the window.
    if (!GLContext::isReady() || _framebuffer == 0) return;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTexture::onEnd(Renderer* renderer) {
    renderer->setProjection(_oldProjection);
    if (!GLContext::isReady() || !framebuffersAvailable()) return;
    bindFramebuffer(static_cast<GLuint>(_oldFramebuffer));
    glViewport(_oldViewport[0], _oldViewport[1], _oldViewport[2], _oldViewport[3]);
}

// Reads immediately instead of queueing, so it shows only what the renderer has already run;
// commands still waiting from begin() to end() are not in the picture.
Image* RenderTexture::newImage() {
    if (!prepareFramebuffer()) return nullptr;
    const GLint previous = currentFramebuffer();
    bindFramebuffer(_framebuffer);
    const size_t row = static_cast<size_t>(_width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    bindFramebuffer(static_cast<GLuint>(previous));
    std::vector<unsigned char> flipped(pixels.size());
    // GL returns the bottom row first, while the image wants the top row first: at height 4, row 0
    // is copied from row 3.
    for (int y = 0; y < _height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(_height - 1 - y) * row], row);
    auto* image = new Image();
    if (!image->initWithRawData(flipped.data(), static_cast<ssize_t>(flipped.size()), _width, _height)) {
        image->release();
        return nullptr;
    }
    // The caller gets no reference of its own and must retain the image to keep it.
    image->autorelease();
    return image;
}

// A relative name goes under the writable path. As with newImage, the queued drawing has to have
// run first.
bool RenderTexture::saveToFile(const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;
    Image* image = newImage();
    if (!image || !image->saveToFile(path, false)) {
        CCLOG("RenderTexture: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

// Shows the sprite under this node's transform. Node::visit is not called, so children added to
// this node are not drawn from here.
void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || !renderer) return;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    if (_sprite) _sprite->visit(renderer, transform, parentFlags);
}

} // namespace cocos2d
