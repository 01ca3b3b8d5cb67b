// The first screen after a full-screen relaunch: half a second of blank screen, then the start
// menu, without the logos.
#pragma once

#include "cocos2d.h"

class FakeStartUp final : public cocos2d::Layer {
public:
    static cocos2d::Scene* createScene();
    CREATE_FUNC(FakeStartUp);
    void onEnter() override;
    void goToStartMenu();
};
