// The game's message box: a framed, localized sentence with one answer (Ok), two answers (Ok and
// Back) or none, in which case it closes itself after a while. It reports through callbacks and
// reads the controller its owner lends it.
#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

class CustomLabel;
class GameController;

class DialBox final : public cocos2d::Sprite {
public:
    static constexpr int kBackgroundTag = 44;
    static constexpr int kTextTag = 49;
    // A duration this long means the box never closes by itself.
    static constexpr float kForever = 1000.0f;

    // text, okText and backText are keys of the "Menus" texts.
    static DialBox* createMessage(std::string text, std::string okText, std::function<void()> onOk);
    static DialBox* createQuestion(std::string text, std::string okText, std::function<void()> onOk,
                                   std::string backText, std::function<void()> onBack);
    static DialBox* createTimed(float duration, std::string text, std::function<void()> onClose);

    virtual bool initWithMessage(std::string text, std::string okText, std::function<void()> onOk);
    virtual bool initTimed(float duration, std::string text, std::function<void()> onClose);
    virtual bool initWithQuestion(std::string text, std::string okText, std::function<void()> onOk,
                                  std::string backText, std::function<void()> onBack);

    void update(float dt) override;
    void setController(GameController* value) { controller = value; }

    cocos2d::Node* getOkPrompt() const { return okPrompt; }
    cocos2d::Node* getBackPrompt() const { return backPrompt; }
    cocos2d::Sprite* getBackground() const { return background; }
    CustomLabel* getText() const { return text; }

private:
    DialBox() = default;
    // The frame and the common state of the three kinds.
    bool initBox();
    void addText(const std::string& key, const cocos2d::Vec2& offset, float heightMargin);
    cocos2d::Vec2 centre() const;
    // The update stops before the callback runs: an answer is taken once.
    void answer(const std::function<void()>& callback);

    std::function<void()> onOk;
    std::function<void()> onBack;
    cocos2d::Node* okPrompt = nullptr;
    cocos2d::Node* backPrompt = nullptr;
    cocos2d::Sprite* background = nullptr;
    CustomLabel* text = nullptr;
    cocos2d::Size backgroundSize;
    GameController* controller = nullptr;
    float duration = kForever;
    float elapsed = 0.0f;
};
