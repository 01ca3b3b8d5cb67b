// Design resolution arithmetic, and the GLFW window with its OpenGL context.
#include "platform/GLView.h"

#include "base/EventDispatcher.h"

#include "base/Director.h"
#include "renderer/GLContext.h"
#include "renderer/GLHeaders.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <iterator>

namespace cocos2d {

namespace {

// The window's keys: into the view's key table, and as the engine's key codes to the key
// listeners of the scene.
void forwardKeyEvent(GLFWwindow* window, int key, int, int action, int) {
    // Auto-repeat is dropped, so a held key gives its listeners one press and one release however
    // long it stays down.
    if (action == GLFW_REPEAT) return;
    // The key table changes before the event is dispatched, so a listener that asks isKeyDown sees
    // the new state.
    if (auto* view = static_cast<GLView*>(glfwGetWindowUserPointer(window)))
        view->onKey(key, action == GLFW_PRESS);
    EventKeyboard::KeyCode code = EventKeyboard::KeyCode::KEY_NONE;
    switch (key) {
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: code = EventKeyboard::KeyCode::KEY_ENTER; break;
    case GLFW_KEY_LEFT: code = EventKeyboard::KeyCode::KEY_LEFT_ARROW; break;
    case GLFW_KEY_RIGHT: code = EventKeyboard::KeyCode::KEY_RIGHT_ARROW; break;
    case GLFW_KEY_UP: code = EventKeyboard::KeyCode::KEY_UP_ARROW; break;
    case GLFW_KEY_DOWN: code = EventKeyboard::KeyCode::KEY_DOWN_ARROW; break;
    case GLFW_KEY_ESCAPE: code = EventKeyboard::KeyCode::KEY_ESCAPE; break;
    case GLFW_KEY_BACKSPACE: code = EventKeyboard::KeyCode::KEY_BACKSPACE; break;
    case GLFW_KEY_SPACE: code = EventKeyboard::KeyCode::KEY_SPACE; break;
    // Other keys still go out, as KEY_NONE; only the view's table tells them apart.
    default: break;
    }
    EventDispatcher::getInstance()->dispatchKeyEvent(code, action == GLFW_PRESS);
}

} // namespace


namespace {

// Windows open at once; the library is shut down when the last one closes.
int g_openWindows = 0;

void logGlfwError(int code, const char* description) {
    CCLOG("GLFW error %d: %s", code, description);
}

} // namespace

// setFrameSize also works out the scale and viewport from the default design size, so the view can
// be measured at once without a display.
GLView* GLView::createHeadless(const Size& frameSize) {
    GLView* view = new (std::nothrow) GLView();
    if (!view) return nullptr;
    view->setFrameSize(frameSize.width, frameSize.height);
    view->autorelease();
    return view;
}

// A failed initWithRect leaves _window null and the window count as it was, so the plain delete
// runs a destructor that returns at once. Only a view that succeeded reaches the autorelease pool.
GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    GLView* view = new (std::nothrow) GLView();
    if (view && view->initWithRect(viewName, rect, frameZoomFactor)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GLView* GLView::createWithFullScreen(const std::string& viewName) {
    GLView* view = new (std::nothrow) GLView();
    // The zero rect passes because the size check is skipped for full screen; the real size comes
    // from the monitor's video mode.
    if (view && view->initWithRect(viewName, Rect::ZERO, 1.0f, true)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GLView::~GLView() {
    if (!_window) return;
    // Asked before the window is destroyed: destroying it detaches its context, and the comparison
    // would then fail. GLContext::end is skipped when another window's context is the current one.
    const bool current = glfwGetCurrentContext() == _window;
    glfwDestroyWindow(_window);
    _window = nullptr;
    if (current) GLContext::end();
    if (--g_openWindows == 0) glfwTerminate();
}

bool GLView::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                          bool fullScreen) {
    CC_GUARD(!_window, false, "GLView::initWithRect: the view already has a window");
    CC_GUARD(frameZoomFactor > 0.0f, false, "GLView::initWithRect: the zoom factor must be positive");
    CC_GUARD(fullScreen || (rect.size.width > 0.0f && rect.size.height > 0.0f), false,
             "GLView::initWithRect: empty window size");
    // Set before glfwInit, which GLFW allows, so that a failing initialisation is logged too.
    glfwSetErrorCallback(logGlfwError);
    if (!glfwInit()) {
        CCLOG("GLView: no window can be opened (no display?)");
        return false;
    }
    // Counted as soon as the library is up. Each failure return below has to take the count back
    // and terminate GLFW at zero, because the destructor does neither without a window.
    ++g_openWindows;

    GLFWmonitor* monitor = nullptr;
    Size frame = rect.size;
    if (fullScreen) {
        monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) {
            CCLOG("GLView: no monitor for a full-screen window");
            if (--g_openWindows == 0) glfwTerminate();
            return false;
        }
        frame.setSize(static_cast<float>(mode->width), static_cast<float>(mode->height));
        // The frame already equals the video mode, so any other zoom would ask for a window of a
        // different size than the screen.
        frameZoomFactor = 1.0f;
    }
    // Hints persist from one window to the next, so they are reset before ours are set.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // Only the window is zoomed, with fractions cut off: a 480x270 rect at zoom 2 opens a 960x540
    // window while the frame size stays 480x270.
    _window = glfwCreateWindow(static_cast<int>(frame.width * frameZoomFactor),
                               static_cast<int>(frame.height * frameZoomFactor), viewName.c_str(), monitor,
                               nullptr);
    if (!_window) {
        CCLOG("GLView: the window \"%s\" cannot be created", viewName.c_str());
        if (--g_openWindows == 0) glfwTerminate();
        return false;
    }
    // glewInit looks up entry points through the current context, so this has to come first.
    glfwMakeContextCurrent(_window);
    GLContext::begin();

    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    // GLEW can succeed on a context that is too old; the log line then carries its "no error"
    // text, and the version is the real reason.
    if (glewStatus != GLEW_OK || !GLEW_VERSION_2_0) {
        CCLOG("GLView: OpenGL 2.0 or later is needed (%s)",
              reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        glfwDestroyWindow(_window);
        _window = nullptr;
        GLContext::end();
        if (--g_openWindows == 0) glfwTerminate();
        return false;
    }

    // The key and size callbacks find their view through this pointer, so it is set before they
    // are installed.
    glfwSetWindowUserPointer(_window, this);
    glfwSetFramebufferSizeCallback(_window, onFramebufferSize);
    glfwSetWindowFocusCallback(_window, onWindowFocusChanged);
    glfwSetKeyCallback(_window, forwardKeyEvent);
    // The game has no pointer: the cursor stays hidden over its window.
    glfwSetInputMode(_window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
    // Applies to the context made current above: swapBuffers waits for one screen refresh.
    glfwSwapInterval(1);

    _frameZoomFactor = frameZoomFactor;
    setFrameSize(frame.width, frame.height);
    return true;
}

// Keys are released before the check for the director's view, so losing focus clears the table
// even when there is nothing to pause.
void GLView::onWindowFocusChanged(GLFWwindow* window, int focused) {
    Director* director = Director::getInstance();
    GLView* view = window ? static_cast<GLView*>(glfwGetWindowUserPointer(window)) : nullptr;
    if (!view && director) view = director->getOpenGLView();
    // Keys typed into another window never reach this one, so their state would go stale.
    if (view && focused != 1) view->releaseAllKeys();
    if (!director || !director->getOpenGLView()) return;
    // Pausing a paused director and resuming a running one do nothing, so repeats are harmless.
    if (focused == 1)
        director->resume();
    else
        director->pause();
}

// The header only forward-declares GLFWwindow and cannot see GLFW's constants, so its literal 349
// is checked here; a larger GLFW_KEY_LAST stops the build instead of leaving codes without an
// entry.
static_assert(GLView::kKeyCodeCount == GLFW_KEY_LAST + 1, "one entry per GLFW key code");

// The range check matters because GLFW reports keys it does not know as -1, which must not index
// the table.
bool GLView::isKeyDown(int glfwKey) const {
    return glfwKey >= 0 && glfwKey < kKeyCodeCount && _keysDown[glfwKey];
}

void GLView::onKey(int glfwKey, bool pressed) {
    if (glfwKey >= 0 && glfwKey < kKeyCodeCount) _keysDown[glfwKey] = pressed;
}

void GLView::releaseAllKeys() {
    std::fill(std::begin(_keysDown), std::end(_keysDown), false);
}

// Undoes the zoom: 960x540 pixels at zoom 2 give a 480x270 frame. A minimised window can report
// zero, which is ignored so that the last usable scale stays.
void GLView::onFramebufferSize(GLFWwindow* window, int width, int height) {
    auto* view = static_cast<GLView*>(glfwGetWindowUserPointer(window));
    if (!view || width <= 0 || height <= 0) return;
    view->setFrameSize(width / view->_frameZoomFactor, height / view->_frameZoomFactor);
}

// GLFW runs the key, focus and size callbacks from inside this call, so key state and frame size
// change here.
void GLView::pollEvents() {
    if (_window) glfwPollEvents();
}

void GLView::swapBuffers() {
    if (_window) glfwSwapBuffers(_window);
}

// The flag lets a headless view end its loop too; with a window, GLFW's own close flag is set as
// well.
void GLView::end() {
    _ended = true;
    if (_window) glfwSetWindowShouldClose(_window, GLFW_TRUE);
}

bool GLView::windowShouldClose() const {
    return _ended || (_window && glfwWindowShouldClose(_window));
}

// With a window GLFW is asked for the real pixel count; a headless view can only compute it from
// frame size and zoom.
Size GLView::getFramebufferSize() const {
    if (!_window) return _frameSize * _frameZoomFactor;
    int width = 0, height = 0;
    glfwGetFramebufferSize(_window, &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

void GLView::setFrameSize(float width, float height) {
    _frameSize.setSize(width, height);
    updateDesignResolution();
}

// A size that is not positive is refused before anything changes, so the old resolution and policy
// stay in force.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    CC_GUARD(width > 0.0f && height > 0.0f, , "setDesignResolutionSize: the size must be positive");
    _designResolutionSize.setSize(width, height);
    _resolutionPolicy = policy;
    updateDesignResolution();
}

// Runs after each change of frame size, design size or policy. For a 1024x768 frame and a 480x270
// design the scales are 2.13 and 2.84. SHOW_ALL takes 2.13 for both, giving a 1024x576 viewport at
// (0, 96) with equal bars above and below. EXACT_FIT keeps both scales and fills the frame from
// (0, 0).
void GLView::updateDesignResolution() {
    // Keeps the divisions below from dividing by zero.
    if (_designResolutionSize.width <= 0.0f || _designResolutionSize.height <= 0.0f) return;
    _scaleX = _frameSize.width / _designResolutionSize.width;
    _scaleY = _frameSize.height / _designResolutionSize.height;
    if (_resolutionPolicy == ResolutionPolicy::SHOW_ALL) _scaleX = _scaleY = std::min(_scaleX, _scaleY);
    const float w = _designResolutionSize.width * _scaleX;
    const float h = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_frameSize.width - w) / 2.0f, (_frameSize.height - h) / 2.0f, w, h);
}

Size GLView::getVisibleSize() const {
    return _designResolutionSize;
}

// Neither policy crops the design area, so its visible part starts at its own corner; the bars of
// SHOW_ALL lie outside it.
Vec2 GLView::getVisibleOrigin() const {
    return Vec2::ZERO;
}

} // namespace cocos2d
