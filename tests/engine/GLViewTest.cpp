// The view without a window: design resolution policies and the focus callback's pause and resume.
#include "DrawingFixtures.h"

#include <gtest/gtest.h>

// Checks the view's arithmetic and its focus callback without opening a window. The first test
// compares scales and viewports for several frame sizes. The second calls the callback directly
// and watches the director's pause state and an app that counts its hooks.
USING_NS_CC;

namespace {

TEST(GLViewTest, DesignAreaIsScaledWholeOrStretched) {
    const struct {
        Size frame;
        ResolutionPolicy policy;
        float scaleX, scaleY;
        Rect viewport;
    } cases[] = {
        {Size(1440, 810), ResolutionPolicy::SHOW_ALL, 3, 3, Rect(0, 0, 1440, 810)},
        {Size(960, 600), ResolutionPolicy::SHOW_ALL, 2, 2, Rect(0, 30, 960, 540)},
        {Size(1000, 540), ResolutionPolicy::SHOW_ALL, 2, 2, Rect(20, 0, 960, 540)},
        {Size(960, 600), ResolutionPolicy::EXACT_FIT, 2, 600.0f / 270.0f, Rect(0, 0, 960, 600)},
    };
    for (const auto& c : cases) {
        GLView* view = GLView::createHeadless(c.frame);
        view->setDesignResolutionSize(480, 270, c.policy);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
        EXPECT_TRUE(view->getViewPortRect().equals(c.viewport))
            << view->getViewPortRect().origin.x << "," << view->getViewPortRect().origin.y;
        EXPECT_FALSE(view->isOpenGLReady());
    }
    // No frame runs in this test to empty the pool, so it is done by hand.
    AutoreleasePool::getInstance()->clear();
}

// Only counts, and leaves the animation alone, so the pause state checked below comes from the
// director itself.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0;
    int foreground = 0;
};

TEST(GLViewTest, FocusLostPausesOnceAndFocusGainedResumesOnlyWithAView) {
    // The first check needs a director without a view and not paused, whatever ran before.
    drawing_test::resetEngine();
    CountingApp app;
    Director* director = Director::getInstance();
    GLView::onWindowFocusChanged(nullptr, 0);
    EXPECT_FALSE(director->isPaused()) << "no view: nothing happens";

    director->setOpenGLView(GLView::createHeadless(Size(480, 270)));
    GLView::onWindowFocusChanged(nullptr, 0);
    // Repeated focus events must not reach the app again: each hook is expected once for two
    // calls.
    GLView::onWindowFocusChanged(nullptr, 0);
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(app.background, 1);
    GLView::onWindowFocusChanged(nullptr, 1);
    GLView::onWindowFocusChanged(nullptr, 1);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(director->getRenderer(), nullptr) << "a view without a window draws nothing";
    // Removes the view, so later tests do not find one set.
    drawing_test::resetEngine();
}

} // namespace
