// The settings screen of the title menu: full screen, the sound settings, the gamepad button layout
// and the language. Validating stores them, switches the language at once and, when full screen
// changed, starts the program again in the new mode.
#pragma once

#include "cocos2d.h"

#include <array>
#include <functional>

class CustomLabel;
class GameController;

class Options final : public cocos2d::Layer {
public:
    static constexpr int kTitleTag = 544;
    static constexpr int kValidateTag = 555;
    static constexpr int kEnterTag = 666;
    static constexpr int kBackTag = 777;
    static constexpr int kBoxTag = 1600;
    static constexpr int kRowCount = 4;
    enum Row { FullScreenRow = 0, SoundsRow = 1, PadRow = 2, LanguageRow = 3 };

    static Options* create(std::function<void()> onClose);
    ~Options() override;

    virtual bool init(std::function<void()> onClose);
    void onEnter() override;
    void update(float dt) override;

    void refreshValues();
    void validate();
    void goBack();
    void openSoundSettings();

    int getSelectedRow() const { return selectedRow; }
    int getLanguageChoice() const { return languageChoice; }
    int getPadLayoutChoice() const { return padLayoutChoice; }
    bool isFullScreenOn() const;
    cocos2d::Node* getRow(int row) const { return rows[size_t(row)]; }
    CustomLabel* getRowName(int row) const;
    GameController* getController() const { return controller; }

private:
    Options() = default;
    void selectRow(int row);
    void addPrompts(float validateX, float backX);
    // The value label's text, placed again so that it starts at x 60.
    void showValue(CustomLabel* label, const std::string& text);
    void relaunch();

    int selectedRow = 0;
    std::function<void()> onClose;
    GameController* controller = nullptr;
    std::array<cocos2d::Node*, kRowCount> rows{};
    CustomLabel* fullScreenName = nullptr;
    CustomLabel* fullScreenValue = nullptr;
    CustomLabel* languageName = nullptr;
    int languageChoice = 0;
    CustomLabel* languageValue = nullptr;
    CustomLabel* padName = nullptr;
    int padLayoutChoice = 0;
    CustomLabel* padValue = nullptr;
    int keyboardLayoutChoice = 0;
    CustomLabel* soundsName = nullptr;
};
