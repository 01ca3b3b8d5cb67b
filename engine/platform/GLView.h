// The view: frame size, design resolution and the visible part of the design area.
// This base has no window: it is what tests and headless runs use; a windowed view adds the rest.
#pragma once

#include "base/Ref.h"
#include "math/Geometry.h"

#include <string>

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

    virtual void pollEvents() {}
    virtual void swapBuffers() {}
    virtual void end() { _ended = true; }
    virtual bool windowShouldClose() const { return _ended; }
    virtual bool isOpenGLReady() const { return false; }

    virtual const Size& getFrameSize() const { return _frameSize; }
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
};

} // namespace cocos2d
