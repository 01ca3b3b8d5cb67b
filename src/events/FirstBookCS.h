// Once per save: the first world book she found (the forest book) rises above her, glows and
// flies to the library's book stand with the view following it, then the view comes back; the
// stand's book display hides while the book flies. It starts by itself, watching the inventory.
#pragma once

#include "actors/GameObject.h"

class PlayerObject;

class FirstBookCS final : public GameObject {
public:
    static FirstBookCS* create(cocos2d::ValueMap& data);

    bool init() override;
    void update(float dt) override;
    void loadState(cocos2d::ValueMap& progress) override;
    void saveState(cocos2d::ValueMap& progress) override;

    // Tests the start conditions and starts the scene.
    void run();
    void showLights();
    void flyToStand();
    void fadeLights();
    void finish();

    static constexpr float kDuration = 16;

    PlayerObject* player = nullptr;
    bool armed = true;
    bool done = false;
    // While the scene plays: the flying book, its light and the object the view follows.
    cocos2d::Sprite* book = nullptr;
    cocos2d::Sprite* lights = nullptr;
    GameObject* focus = nullptr;

private:
    FirstBookCS() = default;
    void setDisplayVisible(bool visible);
    void releaseFocus();
    cocos2d::Vec2 target;
    cocos2d::Vec2 startPoint;
};
