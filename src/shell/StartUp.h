// The first screen of a normal start: two logos and the title picture fade in and out while the
// title music starts, then the start menu takes over. Nothing skips it.
#pragma once

#include "cocos2d.h"

class StartUp final : public cocos2d::Layer {
public:
    // When the title picture hands over to the start menu, in seconds from the scene's start.
    static constexpr float kHandOver = 10.8f;

    static cocos2d::Scene* createScene();
    CREATE_FUNC(StartUp);
    bool init() override;
    void onEnter() override;

    // The title menu's scene, its save slots able to start a game run.
    static cocos2d::Scene* startMenuScene();
    void goToStartMenu();
};
