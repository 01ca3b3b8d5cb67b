// The companion on screen in a real window: a new game played through the house, the fall and the
// dark room, where it joins her, to the clearing behind the doorway; there its picture must be drawn
// beside her, as everywhere once she has it.
#include "mainpath/MainPath.h"

#include "player/Plimbo.h"
#include "player/PlimboDarkness.h"
#include "support/NoDisplay.h"

#include <cstdlib>

namespace {

// The window is twice the 480 x 270 design area.
constexpr int kScale = 2;

// The companion's body colour in the demo sheet (player.sheet: plimbo, body=f0e070).
bool isCompanionBody(const unsigned char* p) {
    return std::abs(p[0] - 0xf0) <= 12 && std::abs(p[1] - 0xe0) <= 12 && std::abs(p[2] - 0x70) <= 12;
}

class CompanionRenderTest : public MainPathTest {
protected:
    void SetUp() override {
        MainPathTest::SetUp();
        // The same run as the main path's, drawn into a real window in place of the headless one.
        cocos2d::GLView* view = cocos2d::GLView::createWithRect(
            "companion render test", cocos2d::Rect(0, 0, 480 * kScale, 270 * kScale), 1.0f);
        if (!view) return;
        view->setDesignResolutionSize(480, 270, cocos2d::ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
        windowOpen = director()->getRenderer() != nullptr;
    }
    void TearDown() override {
        CC_SAFE_RELEASE_NULL(frame);
        MainPathTest::TearDown();
    }

    // The next frame drawn, read back from the window.
    void captureFrame() {
        CC_SAFE_RELEASE_NULL(frame);
        director()->getRenderer()->addAfterRenderCallback([this]() {
            frame = cocos2d::utils::captureFramebuffer();
            CC_SAFE_RETAIN(frame);
        });
        for (int tries = 0; tries < 5 && !frame; ++tries)
            step();
    }

    // Pixels of the companion's body colour in the box of its picture (design units, from the
    // window's lower left corner), with a margin for its hover.
    int companionPixelsAround(const cocos2d::Vec2& centre, float half) const {
        int found = 0;
        const int width = frame->getWidth(), height = frame->getHeight();
        const int x0 = std::max(0, int((centre.x - half) * kScale)), x1 = std::min(width, int((centre.x + half) * kScale));
        const int y0 = std::max(0, int((centre.y - half) * kScale)), y1 = std::min(height, int((centre.y + half) * kScale));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Frame rows run top-down.
                const unsigned char* p = frame->getData() + (size_t(height - 1 - y) * width + x) * 4;
                if (isCompanionBody(p)) ++found;
            }
        return found;
    }

    bool windowOpen = false;
    cocos2d::Image* frame = nullptr;
};

// She leaves the dark room by its doorway either after the companion has led her there or
// without going near it; either way the companion is hers from then on.
class CompanionAfterDarkRoom : public CompanionRenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CompanionAfterDarkRoom, IsDrawnBesideHerInTheClearing) {
    if (!windowOpen) SKIP_WITHOUT_DISPLAY();
    const bool meetsGuide = GetParam();
    ASSERT_TRUE(newGame());
    ASSERT_TRUE(upAtDoor(1));
    ASSERT_TRUE(reaches("maison.plist", 1, 900));
    ASSERT_TRUE(upAtDoor(11));
    ASSERT_TRUE(reaches("maison.plist", 3, 60 * 60));

    if (meetsGuide) {
        // She walks to the companion waiting in the dark; it floats to the doorway.
        auto* guide = dynamic_cast<PlimboDarkness*>(ObjectRegistry::findObjectByName("PlimboDarkness"));
        ASSERT_NE(guide, nullptr);
        hold(guide->getPositionX() < her()->getPositionX() ? kLeft : kRight);
        ASSERT_TRUE(stepUntil([&] { return !guide->waiting; }, 20 * 60));
        releaseAll();
        ASSERT_TRUE(stepUntil([&] { return guide->finished && settled(); }, 10 * 60));
    }
    ASSERT_TRUE(upAtDoor(17));
    ASSERT_TRUE(reaches("maison.plist", 4, 900));
    // Time for the companion to glide to her side.
    seconds(2.0f);

    Plimbo* companion = game()->companion;
    ASSERT_NE(companion, nullptr);
    ASSERT_NE(companion->getSprite(), nullptr);
    captureFrame();
    ASSERT_NE(frame, nullptr);
    cocos2d::Sprite* body = companion->getSprite();
    const cocos2d::Vec2 onScreen = body->getParent()->convertToWorldSpace(body->getPosition());
    EXPECT_GT(companionPixelsAround(onScreen, 16.0f), 20)
        << "no companion drawn at " << onScreen.x << "," << onScreen.y << " (she stands at "
        << her()->getPositionX() << "," << her()->getPositionY() << ")";
}

INSTANTIATE_TEST_SUITE_P(TheTwoWaysOut, CompanionAfterDarkRoom, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "LedByIt" : "StraightToTheDoorway";
                         });

} // namespace
