// Interval actions on the target's colour: TintTo and TintBy.
#pragma once

#include "actions/ActionInterval.h"
#include "base/Types.h"

#include <cstdint>

namespace cocos2d {

class TintTo final : public ActionInterval {
public:
    static TintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);

    TintTo* clone() const override;
    // Null: a tint to a colour has no reverse.
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo() = default;

    Color3B _to;
    Color3B _from;
};

// Adds a signed amount to each channel of the colour the target has at start; channels stop at 0 and 255.
class TintBy final : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintBy() = default;

    int16_t _deltaR = 0;
    int16_t _deltaG = 0;
    int16_t _deltaB = 0;
    int16_t _fromR = 0;
    int16_t _fromG = 0;
    int16_t _fromB = 0;
};

} // namespace cocos2d
