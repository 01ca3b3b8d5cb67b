// An integer slider moved with Left and Right, showing its value under its knob.
#pragma once

#include "cocos2d.h"

class CustomLabel;
class GameController;

class SliderValue final : public cocos2d::Sprite {
public:
    static SliderValue* create(int min, int max, int step, int value);
    virtual bool init(int min, int max, int step, int value);

    // The value clamped to [min, max]; the knob and its label follow.
    void setValue(int v);
    int getValue() const { return value; }
    void setController(GameController* c) { controller = c; }
    void update(float dt) override;

    cocos2d::Sprite* getKnob() const { return knob; }
    CustomLabel* getLabel() const { return label; }

private:
    SliderValue() = default;

    int value = 0;
    cocos2d::Sprite* knob = nullptr;
    CustomLabel* label = nullptr;
    GameController* controller = nullptr;
    int min = 0;
    int max = 0;
    int step = 1;
};
