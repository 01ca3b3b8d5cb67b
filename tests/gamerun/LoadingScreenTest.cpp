// The loading screen's order of work and when it counts an item done.
#include "GameRunFixture.h"

#include "effects/CustomLabel.h"
#include "shell/LoadingScreen.h"
#include "core/ResourceArchives.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class LoadingScreenTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        scene = runScene();
    }
    void TearDown() override {
        if (screen) {
            screen->removeFromParent();
            screen->release();
            screen->release();
        }
        GameRunTest::TearDown();
    }
    LoadingScreen* make() {
        screen = LoadingScreen::create([this] { ++finished; });
        scene->addChild(screen);
        return screen;
    }
    Scene* scene = nullptr;
    LoadingScreen* screen = nullptr;
    int finished = 0;
};

TEST_F(LoadingScreenTest, NoNamesFinishesAtOnceWithoutShowingAnything) {
    make()->setVisible(false);
    screen->startLoading();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(screen->isVisible());
    step(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadingScreenTest, PerFrameItemsGoSoundsThenNamesOneAFrameThenFade) {
    make()->addNames(LoadingScreen::Names, {"a", "b"});
    screen->addNames(LoadingScreen::SoundEffects, {"unlock.wav"});
    screen->startLoading();
    EXPECT_EQ(screen->totalItems, 3);
    EXPECT_EQ(screen->currentList, LoadingScreen::SoundEffects);
    EXPECT_TRUE(screen->isVisible());

    step();
    EXPECT_EQ(screen->loadedItems, 1);
    EXPECT_EQ(screen->currentList, LoadingScreen::Names);
    step(2);
    EXPECT_EQ(screen->loadedItems, 3);
    EXPECT_EQ(screen->currentList, 5);
    // The bar is as wide as the label once full.
    EXPECT_NEAR(screen->progressBar->getScaleX() * screen->progressBar->getContentSize().width,
                screen->label->getScaleX() * screen->label->getContentSize().width, 1e-3);

    EXPECT_EQ(finished, 0);
    step(32); // the 0.5 s fade
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(LoadingScreenTest, AnimationsWaitForEverySheetThenBuildFromTheirFrames) {
    make()->addNames(LoadingScreen::Sheets, {"materialsSpriteSheet", "fxsSpriteSheet"});
    screen->addNames(LoadingScreen::Animations, {"fog"});
    screen->startLoading();
    EXPECT_EQ(screen->currentList, LoadingScreen::Animations);

    // Archive sheets complete one every 0.04 s (the delay's first frame counts no time): the
    // first in the fourth frame; the animation is built only once both are in.
    step(3);
    EXPECT_EQ(screen->loadedItems, 0);
    step();
    EXPECT_EQ(screen->sheetsLoaded, 1);
    EXPECT_EQ(screen->loadedItems, 1);
    for (int frame = 0; frame < 10 && !screen->sheetsDone; ++frame) {
        EXPECT_EQ(screen->loadedItems, screen->sheetsLoaded);
        step();
    }
    EXPECT_TRUE(screen->sheetsDone);
    step();
    EXPECT_EQ(screen->loadedItems, 3);

    Animation* fog = AnimationCache::getInstance()->getAnimation("fog");
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->getFrames().size(), 8);
    step(32);
    EXPECT_EQ(finished, 1);
}

// A screen taken away while it still loads (a run ended at any frame, as the soak ends them)
// drops its waiting completions: the pictures they held are the cache's alone again, every time.
TEST_F(LoadingScreenTest, AScreenTakenAwayMidLoadGivesItsPicturesBack) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (int run = 0; run < 3; ++run) {
        make()->addNames(LoadingScreen::Sheets, {"materialsSpriteSheet", "fxsSpriteSheet"});
        screen->startLoading();
        step();
        EXPECT_EQ(screen->sheetsLoaded, 0);
        screen->removeFromParent();
        screen->release();
        screen->release();
        screen = nullptr;
        for (const char* picture : {"materialsSpriteSheet.png", "fxsSpriteSheet.png"}) {
            Texture2D* texture = cache->getTextureForKey(picture);
            ASSERT_NE(texture, nullptr) << picture;
            EXPECT_EQ(texture->getReferenceCount(), 1u) << picture << ", run " << run;
        }
    }
}

TEST_F(LoadingScreenTest, APictureFoundNowhereStillCounts) {
    make()->addNames(LoadingScreen::Pictures, {"no_such_picture_anywhere"});
    screen->addNames(LoadingScreen::Sheets, {"no_such_sheet_anywhere"});
    screen->addNames(LoadingScreen::Animations, {"no_such_animation"});
    screen->startLoading();
    step(40);
    EXPECT_EQ(screen->loadedItems, 3);
    EXPECT_EQ(finished, 1);
    // The animation is cached, empty, under its name.
    Animation* empty = AnimationCache::getInstance()->getAnimation("no_such_animation");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getFrames().size(), 0);
}

TEST_F(LoadingScreenTest, AnAnimationNumberedFromOneStartsThere) {
    Texture2D* texture = getTextureFromArchive("divers.dat", "WhiteBackground.png");
    ASSERT_NE(texture, nullptr);
    for (const char* name : {"countup_0001.png", "countup_0002.png", "countup_0003.png", "countup_0005.png"})
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4)), name);
    Animation* built = LoadingScreen::buildNumberedAnimation("countup");
    EXPECT_EQ(built->getFrames().size(), 3); // stops at the gap
}

TEST_F(LoadingScreenTest, ArchiveOrderDecidesWhereAPictureComesFrom) {
    EXPECT_EQ(LoadingScreen::findArchiveFor("fxsSpriteSheet.png"), "fxs.dat");
    EXPECT_EQ(LoadingScreen::findArchiveFor("WhiteBackground.png"), "divers.dat");
    EXPECT_EQ(LoadingScreen::findArchiveFor("nothing_like_this.png"), "");
}

} // namespace
