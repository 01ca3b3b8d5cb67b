// The game's view and its size rule.
#include "core/GameWindow.h"

#include "base/Director.h"
#include "platform/GLView.h"

#include <GLFW/glfw3.h>

// Creates the engine view for the game, windowed, full screen or headless, and switches the cursor
// shown over it. The primary monitor's video mode feeds the size rule, whose result serves the
// window and the headless view; full screen does not use it.
USING_NS_CC;

namespace {

constexpr float kLargestScale = 3.0f;
const char* const kTitle = "Brambleway 2";

// The primary monitor's current video mode, or false when there is no display.
bool primaryMonitorSize(Size& size) {
    // GLFW must be initialised before a monitor can be queried; a repeated call returns at once.
    if (!glfwInit()) return false;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return false;
    size.setSize(static_cast<float>(mode->width), static_cast<float>(mode->height));
    return true;
}

} // namespace

Size windowSizeForMonitor(const Size& monitor) {
    float width = kDesignWidth * kLargestScale;
    float height = kDesignHeight * kLargestScale;
    // Both sides shrink together to keep the shape: on 1366 x 768, 1440 x 810 becomes 960 x 540
    // here and the height loop changes nothing.
    while (width > monitor.width) {
        width -= kDesignWidth;
        height -= kDesignHeight;
    }
    while (height > monitor.height) {
        width -= kDesignWidth;
        height -= kDesignHeight;
    }
    // The empty size passed without a display brings both sides down to 0, so a headless view gets
    // 480 x 270.
    if (width < kDesignWidth || height < kDesignHeight) {
        width = kDesignWidth;
        height = kDesignHeight;
    }
    return Size(width, height);
}

GLView* createGameView(bool fullscreen) {
    Size monitor;
    const bool hasDisplay = primaryMonitorSize(monitor);
    const Size window = windowSizeForMonitor(hasDisplay ? monitor : Size());
    GLView* view = nullptr;
    if (hasDisplay) {
        view = fullscreen
                   ? GLView::createWithFullScreen(kTitle)
                   : GLView::createWithRect(kTitle, Rect(0.0f, 0.0f, window.width, window.height), 1.0f);
    }
    // No display (a server, CI): the game runs all the same, drawing nothing.
    if (!view) view = GLView::createHeadless(window);
    return view;
}

void setGameCursorVisible(bool visible) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && view->getWindow())
        glfwSetInputMode(view->getWindow(), GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
}
