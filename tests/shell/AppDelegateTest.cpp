// Start-up and shutdown of the application delegate, headless, on a fresh home folder.
#include "ShellFolders.h"

#include "shell/AppDelegate.h"
#include "core/GameGlobals.h"
#include "core/Settings.h"
#include "core/SteamManager.h"

#include "audio/SoundEngine.h"

#include "SteamApi.h"
#include "SteamStore.h"

#include <memory>

// Each test starts a real AppDelegate through launch() and then reads what start-up left behind in
// the settings file, the director, the sound engine and the store. These are globals and
// singletons that outlive a test, so SetUp and TearDown both put them back. Destroying the
// delegate stands for the game's exit, and some tests do this in the middle to check the shutdown.
USING_NS_CC;

namespace {

class AppDelegateTest : public ShellFolders {
protected:
    void SetUp() override {
        ShellFolders::SetUp();
        SteamStore::getInstance()->reset();
        Director::getInstance()->reset();
        // A view made beforehand keeps start-up from opening a window.
        Director::getInstance()->setOpenGLView(GLView::createHeadless(Size(960, 540)));
        gameSettings.clear();
        commandLine.clear();
    }

    void TearDown() override {
        // The delegate goes first because its destructor shuts the store interface down, so the
        // store and the director must still be in their running state.
        app.reset();
        delete SteamManager::getInstance()->achievements;
        // The manager is a singleton, so a pointer left here would dangle into the next test. When
        // the store was off it is already null and the delete does nothing.
        SteamManager::getInstance()->achievements = nullptr;
        steamAvailable = false;
        commandLine.clear();
        SteamStore::getInstance()->reset();
        Director::getInstance()->reset();
        Director::getInstance()->setOpenGLView(nullptr);
        Director::getInstance()->setRelauncher(nullptr);
        ShellFolders::TearDown();
    }

    void launch() {
        // The new delegate is built before the assignment destroys an old one. A test that
        // launches twice therefore resets app first, so that two delegates never overlap.
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    // True only when both timers exist with this delegate as their target; the same key scheduled
    // for another target does not count.
    bool steamScheduled() const {
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        return scheduler->isScheduled("UpdateSteam", app.get()) &&
               scheduler->isScheduled("Store Stats", app.get());
    }

    std::unique_ptr<AppDelegate> app;
};

TEST_F(AppDelegateTest, FreshStartWritesTheSettingsAndRunsTheStartScene) {
    launch();
    EXPECT_EQ(FileUtils::getApplicationFolder(), "Brambleway2") << "the game names its own data folder";
    // Read back from disk instead of from gameSettings, so a start that filled only the memory
    // copy would fail here.
    const ValueMap disk = FileUtils::getInstance()->getValueMapFromFile(writable + "configs.plist");
    EXPECT_EQ(disk.size(), 11u);
    EXPECT_EQ(disk.at("Version").asString(), "1.1.4");
    Director* director = Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), Size(480, 270));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    // The first frame after the start carries no time; the scene comes in with the next.
    director->runFrames(2, 1.0f / 60.0f);
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_TRUE(steamAvailable);
    EXPECT_TRUE(steamScheduled());
}

TEST_F(AppDelegateTest, SettingsReachTheSoundEngineAndTheIndexes) {
    ValueMap mine;
    mine["VolumeGlobal"] = Value(0);
    mine["VolumeMusic"] = Value(100);
    mine["VolumeSFX"] = Value(25.0);
    mine["Langage"] = Value(40);
    mine["GPControls"] = Value(2);
    // The file has to be there before launch(), which reads it during start-up.
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(mine, writable + "configs.plist"));
    launch();
    SoundEngine* sound = SoundEngine::getInstance();
    ASSERT_NE(sound, nullptr);
    // Percentages become fractions: 0 gives 0.0, 100 gives 1.0 and 25.0 gives 0.25, whether stored
    // as whole or real numbers.
    EXPECT_FLOAT_EQ(sound->globalVolume, 0.0f);
    EXPECT_FLOAT_EQ(sound->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(sound->effectsVolume, 0.25f);
    EXPECT_FLOAT_EQ(sound->musicomVolume, 0.5f);
    // The stored 40 is not kept as an index but falls back to 0, while the layout value 2 passes
    // through unchanged.
    EXPECT_EQ(languageIndex, 0);
    EXPECT_EQ(gamepadLayout, 2);
}

TEST_F(AppDelegateTest, WithoutTheStoreTheGameStartsAndExitStillShutsItDown) {
    SteamStore::getInstance()->setClientRunning(false);
    launch();
    EXPECT_FALSE(steamAvailable);
    EXPECT_EQ(SteamManager::getInstance()->achievements, nullptr);
    EXPECT_FALSE(steamScheduled());
    app.reset();

    SteamStore::getInstance()->setClientRunning(true);
    ASSERT_TRUE(SteamAPI_Init());
    launch();
    // Not null here, so the null after the reset below can be put down to the delegate's
    // destruction.
    ASSERT_NE(SteamUserStats(), nullptr);
    app.reset();
    EXPECT_EQ(SteamUserStats(), nullptr);
}

// The test touches only the director; the sound engine's flag has to follow through the delegate.
TEST_F(AppDelegateTest, LosingFocusStopsDrawingAndSoundUntilItComesBack) {
    launch();
    Director* director = Director::getInstance();
    director->pause();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(SoundEngine::getInstance()->enabled);
    director->resume();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_TRUE(SoundEngine::getInstance()->enabled);
}

// The relauncher's result says whether a new process started. On false this instance must go on,
// or the player would be left with no game. A frame runs before each isEnded check so that an end
// carried out by the main loop is seen too.
TEST_F(AppDelegateTest, RelaunchEndsThisInstanceOnlyWhenTheNewOneStarted) {
    launch();
    Director* director = Director::getInstance();
    director->setRelauncher([] { return false; });
    EXPECT_FALSE(director->relaunchFullscreen());
    director->runFrames(1, 1.0f / 60.0f);
    EXPECT_FALSE(director->isEnded());

    director->setRelauncher([] { return true; });
    EXPECT_TRUE(director->relaunchFullscreen());
    director->runFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(director->isEnded());
}

} // namespace
