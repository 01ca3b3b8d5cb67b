// The pause menu: over a grayscale still of the game, a board of the heroine's hearts and of all
// she carries, with the Save (where allowed), Settings, Resume and Quit entries. It lives in a
// scene of its own pushed over the game scene; resuming pops it.
#pragma once

#include "cocos2d.h"

class CustomLabel;
class GameController;

class MenuPause final : public cocos2d::Layer {
public:
    static constexpr int kSaveConfirmTag = 5467;
    static constexpr int kSavedTag = 6456;
    static constexpr int kQuitConfirmTag = 3475;
    static constexpr int kSettingsTag = 666;

    static MenuPause* create(GameController* controller, cocos2d::Sprite* screenshot, bool canSave);
    // Loads, builds and draws once, off screen, what the menu's first opening would otherwise make
    // in its own frame: the board, the prompts and the grayscale program of the still. Called when a
    // game run starts, so that the first pause loses no frame. Shows nothing.
    static void prepare();
    ~MenuPause() override;
    virtual bool init(GameController* controller, cocos2d::Sprite* screenshot, bool canSave);
    void update(float dt) override;

    void setActive(bool value) { active = value; }
    void setSavePanelOpen(bool value) { savePanelOpen = value; }
    void showSaveConfirm();
    void saveGame();
    void showQuitConfirm();
    void onSettingsClosed();

    bool isActive() const { return active; }
    bool isSaveAllowed() const { return saveAllowed; }
    bool isSavePanelOpen() const { return savePanelOpen; }
    bool isQuitPanelOpen() const { return quitPanelOpen; }
    cocos2d::Sprite* getBoard() const { return board; }

private:
    MenuPause() = default;
    void buildBoard();
    void addPrompts();
    void showConfirm(bool save);
    void resumeGame();
    void quit();
    void openSettings();
    // A number on the board; yellow when `yellow`.
    CustomLabel* addCount(int value, bool yellow, const cocos2d::Vec2& at);
    // A count that shows its peak (yellow) once all were handed in, and is yellow at `full`.
    void addPeakCount(const std::string& item, int full, const cocos2d::Vec2& at);
    void addIcon(cocos2d::Sprite* icon, const cocos2d::Vec2& at, float scale = 1.0f);

    GameController* controller = nullptr;
    bool active = false;
    bool savePanelOpen = false;
    bool quitPanelOpen = false;
    bool saveAllowed = false;
    cocos2d::Sprite* board = nullptr;
};
