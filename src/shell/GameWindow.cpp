// The game's view and its size rule.
#include "shell/GameWindow.h"

#include "platform/GLView.h"

#include <GLFW/glfw3.h>

USING_NS_CC;

namespace {

constexpr float kDesignWidth = 480.0f;
constexpr float kDesignHeight = 270.0f;
constexpr float kLargestScale = 3.0f;

// The primary monitor's current video mode, or false when there is no display.
bool primaryMonitorSize(Size& size) {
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
    while (width > monitor.width) {
        width -= kDesignWidth;
        height -= kDesignHeight;
    }
    while (height > monitor.height) {
        width -= kDesignWidth;
        height -= kDesignHeight;
    }
    if (width < kDesignWidth || height < kDesignHeight) {
        width = kDesignWidth;
        height = kDesignHeight;
    }
    return Size(width, height);
}

GLView* createGameView(bool fullscreen) {
    Size monitor;
    const bool hasDisplay = primaryMonitorSize(monitor);
    const Size frame = fullscreen && hasDisplay ? monitor : windowSizeForMonitor(hasDisplay ? monitor : Size());
    // The windowed view arrives with the drawing work; until then every run is headless.
    return GLView::createHeadless(frame);
}

void setGameCursorVisible(bool) {
    // Nothing to show or hide while the view has no window.
}
