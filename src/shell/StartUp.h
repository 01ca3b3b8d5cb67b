// The first screen of a normal start: logos and title, then the start menu.
// For now a blank scene that the start-up screens will fill.
#pragma once

#include "2d/Layer.h"
#include "2d/Scene.h"

class StartUp final : public cocos2d::Layer {
public:
    static cocos2d::Scene* createScene();
    CREATE_FUNC(StartUp);
};
