// The view: frame size, design resolution and the visible part of the design area, and, when it
// was made with a window, the GLFW window with its OpenGL 2.1 context.
//
// A headless view (tests, CI) has no window and draws nothing; everything else works the same.
// Window creation fails cleanly (null) when no display can be opened.
#pragma once

#include "base/Ref.h"
#include "math/Geometry.h"

#include <string>

struct GLFWwindow;

namespace cocos2d {

enum class ResolutionPolicy {
    // Scaled to fill the frame, aspect not kept.
    EXACT_FIT,
    // Scaled to fit whole, bars where the aspect differs.
    SHOW_ALL,
};

class GLView : public Ref {
public:
    // A view with no window whose frame is the given size.
    static GLView* createHeadless(const Size& frameSize);
    // A window of rect's size times the zoom factor, not resizable; null when no window can be made.
    static GLView* createWithRect(const std::string& viewName, const Rect& rect,
                                  float frameZoomFactor = 1.0f);
    // A full-screen window on the primary monitor at its current video mode; null when none can be made.
    static GLView* createWithFullScreen(const std::string& viewName);

    ~GLView() override;

    // Opens the window (primary monitor when fullScreen), makes its context current, loads the GL
    // entry points, installs the window callbacks and hides the cursor.
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                      bool fullScreen = false);

    // Focus gained resumes the director, focus lost pauses it; only while the director has a view.
    // Focus lost also lets go of every key of the window's view (the director's view without one).
    static void onWindowFocusChanged(GLFWwindow* window, int focused);

    // --- the window's keys, by GLFW key code ---
    // GLFW's key codes run up to 348 (the menu key).
    static constexpr int kKeyCodeCount = 349;
    // Whether the key went down in this window and has not come up since; the state is what the
    // window's events said, so reading it never asks the display server.
    bool isKeyDown(int glfwKey) const;
    // A key event of the window (repeats are not events here); unknown codes are ignored.
    void onKey(int glfwKey, bool pressed);
    // Every key reads up; a key held while focus went elsewhere counts again only once pressed anew.
    void releaseAllKeys();

    virtual void pollEvents();
    virtual void swapBuffers();
    // Asks the window to close; the run loop then ends.
    virtual void end();
    virtual bool windowShouldClose() const;
    virtual bool isOpenGLReady() const { return _window != nullptr; }
    GLFWwindow* getWindow() const { return _window; }

    virtual const Size& getFrameSize() const { return _frameSize; }
    // Pixels of the frame buffer (the frame size times the zoom factor).
    Size getFramebufferSize() const;
    float getFrameZoomFactor() const { return _frameZoomFactor; }
    virtual void setFrameSize(float width, float height);
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The part of the frame, in frame pixels, the design area is drawn into.
    const Rect& getViewPortRect() const { return _viewPortRect; }
    // The design area that shows (all of it under both policies), in design pixels.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

protected:
    GLView() = default;
    void updateDesignResolution();

    Size _frameSize;
    Size _designResolutionSize{480.0f, 270.0f};
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPortRect;
    bool _ended = false;
    GLFWwindow* _window = nullptr;
    float _frameZoomFactor = 1.0f;
    bool _keysDown[kKeyCodeCount] = {};

private:
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
};

} // namespace cocos2d
