// The title menu: over the title backdrop a pulsing "Press any key", then Play, Settings and Quit.
// Play opens the save slots, Settings the options; Quit or Cancel asks before leaving the program.
// The screens it opens are laid over it and call it back when they close.
#pragma once

#include "cocos2d.h"

#include <array>
#include <functional>
#include <string>

class CustomLabel;
class GameController;
class TitleScreen;

class StartMenu final : public cocos2d::Layer {
public:
    static constexpr int kBackdropTag = 1590;
    static constexpr int kPressKeyTag = 1591;
    static constexpr int kMenuTag = 1592;
    static constexpr int kPlayTag = 1593;
    static constexpr int kQuitTag = 1594;
    static constexpr int kSettingsTag = 1595;
    static constexpr int kButtonLabelTag = 1596;
    static constexpr int kButtonSelectTag = 1597;
    static constexpr int kButtonNeutralTag = 1598;
    static constexpr int kQuitBoxTag = 1599;
    enum Entry { Play = 0, Settings = 1, Quit = 2 };
    enum State { PressAnyKey = 0, Menu = 1, Leaving = 2 };

    // The menu's five effects, in the order they are registered (ids 0 to 4).
    static std::array<std::string, 5> menuSoundNames;

    static cocos2d::Scene* createScene();
    static StartMenu* create(std::function<void(std::string)> onClose);
    ~StartMenu() override;

    virtual bool init(std::function<void(std::string)> onClose);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The title musics as music 0 ("x-Morning") and 1 ("x-Home") of an empty music list.
    static void registerMenuMusics();

    void setInputReady(bool ready) { inputReady = ready; }
    void advance();
    void confirmSelection();
    void openSelected();
    void askQuit();
    void pulsePrompt();
    void exitProgram();
    void onSubMenuClosed();

    int getState() const { return state; }
    int getSelectedIndex() const { return selectedIndex; }
    bool isQuitBoxOpen() const { return quitBoxOpen; }
    bool isInputReady() const { return inputReady; }

private:
    StartMenu() = default;
    cocos2d::Node* createButton(int tag, const cocos2d::Vec2& position, const std::string& textKey);
    // The highlighted entry shows its select picture, the others their neutral one.
    void refreshButtons();
    // Each entry's label in the current language, fitted to its button.
    void refreshLabels();
    bool visibleUpToScene() const;
    cocos2d::Node* entry(int index) const;

    std::function<void(std::string)> onClose;
    bool quitBoxOpen = false;
    bool inputReady = false;
    int selectedIndex = Play;
    int state = PressAnyKey;
    GameController* controller = nullptr;
};
