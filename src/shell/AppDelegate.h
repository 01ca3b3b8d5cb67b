// The application delegate: start-up (store, resources, settings, view, sound, first scene),
// the background and foreground hooks, and the shutdown at exit.
#pragma once

#include "platform/Application.h"

#include <string>
#include <vector>

// The first scene a command line asks for.
enum class FirstScene {
    // "-test": the game scene on the level selection.
    LevelSelection,
    // "-fs": the blank start used after a full-screen relaunch.
    FakeStartUp,
    // Anything else.
    StartUp,
};

class AppDelegate final : public cocos2d::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Only the whole line, exactly as written, selects an option.
    static FirstScene chooseFirstScene(const std::string& line);
    // The resource folders, in the order a bare file name is looked for in them.
    static const std::vector<std::string>& resourceFolders();
    // The game's folder under the user's data folder: its settings and save slots live there.
    static constexpr const char* kApplicationFolder = "Brambleway2";
};
