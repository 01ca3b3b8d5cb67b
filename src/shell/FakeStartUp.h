// The first screen after a full-screen relaunch: straight to the start menu, without the logos.
// For now a blank scene that the start-up screens will fill.
#pragma once

#include "2d/Layer.h"
#include "2d/Scene.h"

class FakeStartUp final : public cocos2d::Layer {
public:
    static cocos2d::Scene* createScene();
    CREATE_FUNC(FakeStartUp);
};
