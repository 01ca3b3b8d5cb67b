// The sound settings screen: four volume sliders (global, music, effects, rune notes), stored in
// the settings file and handed to the sound engine on validation. The opener lends its controller
// and gets control back through the close callback.
#pragma once

#include "cocos2d.h"

#include <array>
#include <functional>

class GameController;
class SliderValue;

class SoundSettings final : public cocos2d::Layer {
public:
    static constexpr int kRowCount = 4;
    static constexpr int kSavedBoxTag = 1600;
    // The setting keys of the rows, in row order.
    static const char* const rowKeys[kRowCount];

    static SoundSettings* create(std::function<void()> onClose);
    virtual bool init(std::function<void()> onClose);
    void onEnter() override;
    void update(float dt) override;

    // Lends the controller to the screen and its four sliders.
    void setController(GameController* c);
    void loadValues();
    void validate();
    void goBack();

    int getSelectedRow() const { return selectedRow; }
    SliderValue* getSlider(int row) const { return sliders[row]; }

private:
    SoundSettings() = default;
    void selectRow(int row);

    GameController* controller = nullptr;
    std::function<void()> onClose;
    std::array<SliderValue*, kRowCount> sliders{};
    std::array<cocos2d::Node*, kRowCount> rows{};
    int selectedRow = 0;
};
