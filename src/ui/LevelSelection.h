// The test entry screen: a grid of 21 map thumbnails; the arrow keys move a glowing frame, Enter
// hands the chosen map name back to the game scene.
#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>
#include <vector>

class LevelSelection final : public cocos2d::Layer {
public:
    static constexpr int kColumns = 6;

    static LevelSelection* create(const std::function<void(std::string)>& onSelect);
    ~LevelSelection() override;

    virtual bool initWithCallback(const std::function<void(std::string)>& onSelect);
    void onKeyPressed(cocos2d::EventKeyboard::KeyCode key, cocos2d::EventKeyboard* event);

    // The map names, in grid order.
    static const std::vector<std::string>& zoneNameList();
    // Where thumbnail i is centred.
    static cocos2d::Vec2 thumbnailPosition(int index);

    std::vector<cocos2d::Sprite*> thumbnails;
    cocos2d::Sprite* glow = nullptr;
    int cursor = 0;
    std::vector<std::string> zoneNames;
    std::function<void(std::string)> onSelect;

private:
    LevelSelection() = default;
    void moveGlow();
};
