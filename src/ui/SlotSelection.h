// The save-slot screen between the title menu and a game run: three cards summing up the slots,
// continue or start a game in one, copy a slot into the first free one, erase one, and the
// New Game+ of a finished game (its preview, a confirmation and the difficulty choice).
#pragma once

#include "cocos2d.h"

#include <array>
#include <functional>
#include <string>

class DialBox;
class GameController;
class SliderValue;

class SlotSelection final : public cocos2d::Layer {
public:
    static constexpr int kPromptTag = 87;
    static constexpr int kBoxTag = 1600;
    static constexpr int kSliderTag = 1601;
    static constexpr int kFirstCardTag = 1602;
    static constexpr int kHighlightTag = 1605;
    static constexpr int kLeftArrowTag = 56;
    static constexpr int kRightArrowTag = 57;
    static constexpr int kBoxZ = 10;

    // Makes the game scene for an entry string ("new0", "continue2", ...). The program's top layer
    // sets it before the title menu is shown; the slot screen sits below the game run.
    static std::function<cocos2d::Scene*(const std::string&)> gameSceneMaker;

    static SlotSelection* create(std::function<void()> onClose);
    ~SlotSelection() override;

    virtual bool init(std::function<void()> onClose);
    void onEnter() override;
    void update(float dt) override;

    void refreshCard(int slot);
    void refreshAllCards();
    void chooseSlot();
    void launchSlot();
    void startSlot();
    // Asks before the finished game in the slot is replaced by a New Game+.
    void confirmNewGamePlus();
    void startNewGamePlus();
    void showDifficultyChoice();
    void onDifficultyChosen();
    void onKeepPlaying();
    void copySlot();
    void askErase();
    void eraseSlot();
    void cancelErase();
    void goBack();

    int getSelectedSlot() const { return selectedSlot; }
    bool isPreviewOn(int slot) const { return ngpPreview[size_t(slot)]; }
    cocos2d::Sprite* getCard(int slot) const { return cards[size_t(slot)]; }
    GameController* getController() const { return controller; }
    // The text key of the Ok prompt shown now: "Continue" or "New".
    const std::string& getOkPromptKey() const { return okPromptKey; }

    // The map a card is filled from: the slot's "Player", or, for a New Game+ (started or
    // previewed), the fresh start that keeps the finished game's marbles.
    static cocos2d::ValueMap newGamePlusPreview(int marbles);
    static bool isEmptySlot(const cocos2d::ValueMap& state);

private:
    SlotSelection() = default;
    void moveCursor(bool down);
    void togglePreview();
    void setOkPrompt(const std::string& key, float x);
    // Places the bottom prompts (Ok at okX) inside the cards' column.
    void layOutPrompts(float okX);
    void addArrows(cocos2d::Sprite* card);
    // `file` is the slot's, named when a damaged value is cut down.
    void fillCard(cocos2d::Sprite* card, const cocos2d::ValueMap& source, const std::string& file);
    // The timed box with the text, then its sound and the way back to browsing.
    void showOutcome(const std::string& textKey, int effect);
    void resumeBrowsing();
    // Hands the screen's controller to the box (and its slider) a moment after it appears.
    void lendControllerSoon(DialBox* box, SliderValue* slider);

    int selectedSlot = 0;
    GameController* controller = nullptr;
    std::array<cocos2d::Vec2, 3> cardPositions{};
    std::array<cocos2d::Sprite*, 3> cards{};
    std::function<void()> onClose;
    std::array<bool, 3> ngpPreview{};
    std::string okPromptKey;
    // Back, Erase and Copy, in the row's order after the Ok prompt.
    std::array<cocos2d::Node*, 3> otherPrompts{};
};
