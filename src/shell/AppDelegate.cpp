// The application delegate.
#include "shell/AppDelegate.h"

#include "shell/FakeStartUp.h"
#include "shell/Game.h"
#include "core/GameGlobals.h"
#include "core/GameWindow.h"
#include "core/LanguageCodes.h"
#include "core/Settings.h"
#include "shell/StartUp.h"
#include "core/SteamManager.h"

#include "audio/SoundEngine.h"
#include "input/GameController.h"

#include "ProcessLauncher.h"
#include "SteamApi.h"

#include "base/Director.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

// Brings the game up, suspends and resumes it, and shuts it down. Launch runs in a fixed order:
// the data folder and the store first, then the resource folders, the settings, the view, the
// sound and the first scene, each step relying on earlier ones. The command line decides only
// which scene opens. The background and foreground hooks mirror each other, switching the
// animation and the sound off and on together.
USING_NS_CC;

namespace {

constexpr float kSteamCallbacksInterval = 1.0f;
// Seconds, like the interval above, so the stats are handled once for about every five callback
// runs.
constexpr float kStoreStatsInterval = 5.0f;
constexpr int kGamepadLayoutCount = 3;

} // namespace

const std::vector<std::string>& AppDelegate::resourceFolders() {
    // The order is the released game's: irregular, and the first folder holding a name wins.
    static const std::vector<std::string> folders = {
        "Resources",
        "Resources/Game",
        "Game",
        "Resources/Shared",
        "Shared",
        "Maps",
        "Resources/Maps",
        "Resources/Audio",
        "Resources/Audio/BGM",
        "Resources/Audio/SFX",
        "Resources/Audio/SFX/material",
        "Resources/Audio/SFX/player",
        "Resources/Audio/SFX/monsters",
        "Resources/Audio/SFX/misc",
        "Audio",
        "Audio/BGM",
        "Audio/SFX",
        "Audio/SFX/material",
        "Audio/SFX/player",
        "Audio/SFX/monsters",
        "Audio/SFX/misc",
        "Resources/Game/intro",
        "Game/intro",
        "Resources/Game/endgame",
        "Game/endgame",
        "Resources/Shaders",
        "Shaders",
        "fonts",
        "Resources/fonts",
        "Textes",
        "Resources/Textes",
        "Resources/Game/loading",
        "Game/loading",
        "Resources/LevelSelection",
        "LevelSelection",
        "Resources/Game/start_menu",
        "Game/start_menu",
        "Resources/Game/guardians",
        "Game/guardians",
        "Resources/Game/boss/tara",
        "Game/boss/tara",
        "Resources/Game/boss/vivazed",
        "Game/boss/vivazed",
        "Resources/Game/boss/harao",
        "Game/boss/harao",
        "Resources/Game/boss/raizara",
        "Game/boss/raizara",
        "Resources/Game/boss/anguis",
        "Game/boss/anguis",
    };
    // The list is built on the first call and lives until exit, so the returned reference stays
    // valid.
    return folders;
}

FirstScene AppDelegate::chooseFirstScene(const std::string& line) {
    // The comparison is exact: "-test -fs", or "-test" with a space after it, falls through to the
    // normal start.
    if (line == "-test") return FirstScene::LevelSelection;
    if (line == "-fs") return FirstScene::FakeStartUp;
    return FirstScene::StartUp;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Comes before initSettings, because the settings file lives in this folder.
    FileUtils::setApplicationFolder(kApplicationFolder);
    Director* director = Director::getInstance();

    SteamManager* steam = SteamManager::getInstance();
    // A failed start of the store is not fatal: the achievements object and the two timers are
    // skipped, and the launch goes on.
    steamAvailable = SteamAPI_Init();
    if (steamAvailable) {
        if (!steam->achievements) steam->achievements = new CSteamAchievements();
        // On the normal scheduler: both stand still while the director is paused.
        Scheduler* scheduler = director->getScheduler();
        scheduler->schedule(&SteamManager::updateSteam, this, kSteamCallbacksInterval, kRepeatForever, 0.0f,
                            false, "UpdateSteam");
        scheduler->schedule(&SteamManager::storeStats, this, kStoreStatsInterval, kRepeatForever, 0.0f, false,
                            "Store Stats");
    }

    // Has to be in place before the first scene is created, so that bare file names can be found.
    FileUtils::getInstance()->setSearchResolutionsOrder(resourceFolders());

    initSettings();
    // Read only after initSettings has run, and needed before the view is made, since the view is
    // created either full screen or windowed.
    const bool fullscreen = gameSettings["Fullscreen"].asBool();

    // A view that already exists is kept, and the full-screen setting is then not applied here.
    if (!director->getOpenGLView()) director->setOpenGLView(createGameView(fullscreen));
    director->setProjection(Director::Projection::_2D);
    // SHOW_ALL scales the whole design area evenly, leaving borders when the window has another
    // shape instead of stretching or cropping the picture.
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                       ResolutionPolicy::SHOW_ALL);
    director->setAnimationInterval(kFrameInterval);
    director->setRelauncher(&platform::relaunchSelf);

    if (SoundEngine* sound = SoundEngine::getInstance()) {
        // Volumes are percentages; a damaged settings file cannot push the mixer past full.
        auto volume = [](const char* key) { return clampedFloat(gameSettings[key], 0.0f, 100.0f, kSettingsFileName, key) / 100.0f; };
        // A stored value of 80 becomes 0.8, and 250 is clamped to 100 and becomes 1.0.
        sound->setGlobalVolume(volume("VolumeGlobal"));
        sound->setMusicVolume(volume("VolumeMusic"));
        sound->setEffectsVolume(volume("VolumeSFX"));
        sound->setMusicomVolume(volume("VolumeMusicom"));
    }

    languageIndex = settingIndex("Langage", kLanguageCount);
    gamepadLayout = settingIndex("GPControls", kGamepadLayoutCount);

    // Left until last, as the scenes are built on the view, the sound levels, the language and the
    // gamepad layout set above.
    switch (chooseFirstScene(commandLine)) {
    case FirstScene::LevelSelection:
        director->runWithScene(Game::createSelectionScene());
        break;
    case FirstScene::FakeStartUp:
        director->runWithScene(FakeStartUp::createScene());
        break;
    case FirstScene::StartUp:
        director->runWithScene(StartUp::createScene());
        break;
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // Stops the director's main loop, so the game stands still until
    // applicationWillEnterForeground starts it again.
    Director::getInstance()->stopAnimation();
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->setEnabled(false);
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->setEnabled(true);
}

AppDelegate::~AppDelegate() {
    SteamManager::getInstance();
    SteamAPI_Shutdown();
    GameController::purgeAll();
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        // Playback is stopped before the music and the effects are unloaded and cleared.
        sound->stopAllChannels();
        sound->stopMusic();
        sound->clearMusics();
        sound->unloadAllEffects();
        sound->clearEffects();
    }
}
