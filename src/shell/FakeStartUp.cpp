// The blank start-up scene used after a relaunch.
#include "shell/FakeStartUp.h"

#include "JoystickSlots.h"
#include "shell/StartUp.h"

// Holds an empty scene for half a second, then has the joystick slots scanned and updated before
// the start menu scene is built, so that work is done ahead of the menu.
USING_NS_CC;

Scene* FakeStartUp::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(FakeStartUp::create());
    return scene;
}

void FakeStartUp::onEnter() {
    Layer::onEnter();
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { goToStartMenu(); }), nullptr));
}

void FakeStartUp::goToStartMenu() {
    platform::JoystickSlots::scanAndUpdate();
    platform::JoystickSlots::update();
    Director::getInstance()->replaceScene(StartUp::startMenuScene());
}
