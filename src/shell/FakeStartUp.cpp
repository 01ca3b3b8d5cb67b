// The blank start-up scene used after a relaunch.
#include "shell/FakeStartUp.h"

USING_NS_CC;

Scene* FakeStartUp::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(FakeStartUp::create());
    return scene;
}
