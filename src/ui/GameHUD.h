// The game run's on-screen layer above the world: it holds the HUD panel and the rune overlay,
// shows the row of button prompts along the bottom while something waits for input, the blinking
// prompt of the rune wheel, and fades titles, banners and notices in and out.
#pragma once

#include "cocos2d.h"

#include <map>
#include <string>
#include <vector>

class GameController;
class Interface;
class Musicom;

// An input action and the "Menus" text key of its caption, e.g. (Ok, "Ok").
struct ActionPrompt {
    int action = 0;
    std::string textKey;
};

class GameHUD final : public cocos2d::Layer {
public:
    // Input actions 0 to 17 may carry a prompt or a "new" flag.
    static constexpr int kActionCount = 18;
    static constexpr int kMusicomAction = 11;
    static constexpr int kLexicomAction = 12;

    // The run's HUD, made by create() on first use.
    static GameHUD* getInstance();
    // The run's HUD when there is one, else null: what the rune board and the book speak to, so
    // neither makes a HUD of its own.
    static GameHUD* existing() { return instance; }
    // The run is over: its HUD is no longer the global one (the next run's HUD will be).
    static void forgetInstance() { instance = nullptr; }
    // The new HUD becomes the global one when there is none.
    static GameHUD* create();
    ~GameHUD() override;
    bool init() override;

    // Puts the node on the HUD at the position and fades it in over fadeTime; a holdTime of -1
    // leaves it shown until its owner takes it away, else it fades out after holdTime and goes.
    void showFading(cocos2d::Node* node, cocos2d::Vec2 position, float fadeTime, float holdTime);
    // Fades the node out and takes it off its parent.
    static void fadeOutAndRemove(float duration, cocos2d::Node* node);

    // A row of prompts, centred along the bottom edge; an action already in the row keeps its node.
    void showActionPrompts(std::vector<ActionPrompt> prompts);
    void hideActionPrompts();
    // The row's prompt of `action`; null when the row shows none.
    cocos2d::Node* rowPrompt(int action) const;
    // A prompt that no longer tells what its button does goes at once, shown or still fading out:
    // out of the row when it is the row's, and off the HUD.
    static void withdrawPrompt(cocos2d::Node* prompt);
    void showMusicomPrompt(std::string textKey);
    void hideMusicomPrompt();

    // A set flag adds the blinking "new" word to that action's prompt. Ids outside 0..17 are
    // refused (logged) and read as false.
    void setNewFlag(int action, bool value);
    bool getNewFlag(int action) const;

    void setController(GameController* gameController);
    GameController* getController() const { return controller; }
    Interface* getPanel() const { return panel; }
    Musicom* getBoard() const { return board; }

    std::map<int, cocos2d::Node*> promptRow;   // the bottom row, by action
    std::map<int, cocos2d::Node*> sidePrompts; // only the rune wheel's, under its action

private:
    GameHUD() = default;
    // Adds the blinking "new" word over a prompt's button picture.
    static void addNewTips(cocos2d::Node* prompt);

    std::vector<bool> newFlags;
    Interface* panel = nullptr;
    Musicom* board = nullptr; // the rune board, at z 5
    cocos2d::Node* musicom = nullptr;
    GameController* controller = nullptr;

    static GameHUD* instance;
};
