// The root layer of the play scene: the level selection ("selection") or a game run started from
// the mode string as its entry.
#pragma once

#include "cocos2d.h"

#include <string>

class Game final : public cocos2d::Layer {
public:
    static cocos2d::Scene* createScene(const std::string& mode);
    static cocos2d::Scene* createSelectionScene();
    static Game* create(const std::string& mode);

    virtual bool initWithMode(std::string mode);
    void startGame(const std::string& entry);
    void showLevelSelection();

private:
    Game() = default;
};
