// The start-up scene.
#include "shell/StartUp.h"

USING_NS_CC;

Scene* StartUp::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(StartUp::create());
    return scene;
}
