// One answer slot under the board: a notch, and the rune put into it.
#pragma once

#include "cocos2d.h"

class ShineRune final : public cocos2d::Sprite {
public:
    static ShineRune* create(cocos2d::Vec2 position, int expectedRune);
    virtual bool init(cocos2d::Vec2 position, int expectedRune);

    // -1 empties the slot (its rune fades out); any rune replaces what it showed.
    void setRune(int rune);

    int shownRune = -1;
    int expectedRune = -1;
    cocos2d::Sprite* runePicture = nullptr;

private:
    ShineRune() = default;
};
