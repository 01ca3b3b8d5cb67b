// Scenes fill the visible area.
#include "2d/Scene.h"

#include "base/Director.h"

namespace cocos2d {

// Creates an autoreleased root node as large as the window size that Director reports.
Scene* Scene::create() {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    // Lets the middle anchor act as pivot without shifting the scene's origin.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace cocos2d
