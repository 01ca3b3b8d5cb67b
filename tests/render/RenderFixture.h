// A real window for render tests: opened at a given size over the 480 x 270 design area, a scene
// drawn for two frames and the last frame read back.
#pragma once

#include "cocos2d.h"
#include "support/NoDisplay.h"

#include <gtest/gtest.h>

#include <array>

namespace render_test {

USING_NS_CC;

using RGB = std::array<int, 3>;

class RenderTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director* director = Director::getInstance();
        director->reset();
        SpriteFrameCache::destroyInstance();
        director->setOpenGLView(nullptr);
        CC_SAFE_RELEASE_NULL(_frame);
        AutoreleasePool::getInstance()->clear();
    }

    // Opens a window of the given size showing the 480 x 270 design area; false when no display can
    // be opened (the test skips, or fails under CI: support/NoDisplay.h).
    bool openWindow(float width, float height) {
        GLView* view = GLView::createWithRect("render test", Rect(0, 0, width, height), 1.0f);
        if (!view) return false;
        view->setDesignResolutionSize(480, 270, ResolutionPolicy::SHOW_ALL);
        Director::getInstance()->setOpenGLView(view);
        return Director::getInstance()->getRenderer() != nullptr;
    }

    // Runs the scene for two frames (the first after a start is skipped), or more so that actions
    // get steps, and keeps the last one.
    void drawScene(Scene* scene, int frames = 2) {
        Director* director = Director::getInstance();
        director->runWithScene(scene);
        for (int i = 1; i < frames; ++i)
            director->mainLoop(1.0f / 60.0f);
        director->getRenderer()->addAfterRenderCallback([this]() {
            _frame = utils::captureFramebuffer();
            CC_SAFE_RETAIN(_frame);
        });
        director->mainLoop(1.0f / 60.0f);
        ASSERT_NE(_frame, nullptr);
    }

    // The colour at frame pixel (x, y), y counted from the top.
    RGB at(int x, int y) const {
        const unsigned char* p = _frame->getData() + (static_cast<size_t>(y) * _frame->getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }

    Image* _frame = nullptr;
};

#define OPEN_WINDOW_OR_SKIP(w, h)                                                                            \
    if (!openWindow(w, h)) SKIP_WITHOUT_DISPLAY()

} // namespace render_test
