// Design resolution arithmetic shared by the headless and the windowed view.
#include "platform/GLView.h"

#include <algorithm>

namespace cocos2d {

GLView* GLView::createHeadless(const Size& frameSize) {
    GLView* view = new (std::nothrow) GLView();
    if (!view) return nullptr;
    view->setFrameSize(frameSize.width, frameSize.height);
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize.setSize(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    CC_GUARD(width > 0.0f && height > 0.0f, , "setDesignResolutionSize: the size must be positive");
    _designResolutionSize.setSize(width, height);
    _resolutionPolicy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (_designResolutionSize.width <= 0.0f || _designResolutionSize.height <= 0.0f) return;
    _scaleX = _frameSize.width / _designResolutionSize.width;
    _scaleY = _frameSize.height / _designResolutionSize.height;
    if (_resolutionPolicy == ResolutionPolicy::SHOW_ALL) _scaleX = _scaleY = std::min(_scaleX, _scaleY);
    const float w = _designResolutionSize.width * _scaleX;
    const float h = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_frameSize.width - w) / 2.0f, (_frameSize.height - h) / 2.0f, w, h);
}

Size GLView::getVisibleSize() const { return _designResolutionSize; }

Vec2 GLView::getVisibleOrigin() const { return Vec2::ZERO; }

} // namespace cocos2d
