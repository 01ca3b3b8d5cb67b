// A smoothstep tint from the node's colour at the start to a given colour.
#pragma once

#include "cocos2d.h"

class ColorTo final : public cocos2d::ActionInterval {
public:
    static ColorTo* create(float duration, const cocos2d::Color3B& to);
    bool initWithDuration(float duration, const cocos2d::Color3B& to);

    ColorTo* clone() const override;
    // A tint back to the colour the node had when this one started (white before it has run).
    ColorTo* reverse() const override;
    void startWithTarget(cocos2d::Node* target) override;
    void update(float t) override;

private:
    ColorTo() = default;

    cocos2d::Color3B _from = cocos2d::Color3B::WHITE;
    cocos2d::Color3B _to;
    float _deltaR = 0.0f;
    float _deltaG = 0.0f;
    float _deltaB = 0.0f;
};
