// Frame buffer read-back.
#include "renderer/Screenshot.h"

#include "base/Director.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/GLHeaders.h"
#include "renderer/Renderer.h"

#include <cstring>
#include <vector>

namespace cocos2d {
namespace utils {

// Reads the window's pixels back into an Image, either at once or after the next frame.
// captureScreen resolves the path and queues a callback on the renderer; that callback calls
// captureFramebuffer, saves the result and reports it. captureFramebuffer needs a ready GL context
// and a drawn frame, so calling it directly gives whatever the frame buffer holds at that moment.
Image* captureFramebuffer() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !view->isOpenGLReady() || !GLContext::isReady()) return nullptr;
    const Size size = view->getFramebufferSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) return nullptr;
    // Each row is width * 4 bytes with no padding. A pack alignment of 1 keeps GL to that: under
    // an alignment of 8, a width of 3 would take 16 bytes a row instead of 12 and run past the
    // buffer.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom-up; images are top-down.
    std::vector<unsigned char> flipped(pixels.size());
    // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    Image* image = new Image();
    if (!image->initWithRawData(flipped.data(), static_cast<ssize_t>(flipped.size()), width, height)) {
        image->release();
        return nullptr;
    }
    // The pool takes over the reference from new, so a caller that keeps the image beyond the
    // current frame has to retain it.
    image->autorelease();
    return image;
}

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                   const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;
    Renderer* renderer = Director::getInstance()->getRenderer();
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!renderer || !view || !view->isOpenGLReady()) {
        if (afterCaptured) afterCaptured(false, path);
        return;
    }
    // The callback and path are captured by value because the lambda runs long after this
    // function's arguments have gone. It runs before the buffers swap, while the drawn frame can
    // still be read.
    renderer->addAfterRenderCallback([afterCaptured, path]() {
        Image* image = captureFramebuffer();
        const bool saved = image && image->saveToFile(path, true);
        if (!saved) CCLOG("captureScreen: cannot write %s", path.c_str());
        if (afterCaptured) afterCaptured(saved, path);
    });
}

} // namespace utils
} // namespace cocos2d
