// Interval actions on the target's scale: ScaleTo, ScaleBy and the Y-only ScaleYTo.
#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // Null: a scale to a value has no reverse.
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

    float _startScaleX = 1.0f;
    float _startScaleY = 1.0f;
    float _endScaleX = 1.0f;
    float _endScaleY = 1.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy final : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    ScaleBy() = default;
};

// A linear tween of the Y scale alone, from the target's Y scale at start to the given value.
class ScaleYTo final : public ActionInterval {
public:
    static ScaleYTo* create(float duration, float scaleY);
    bool initWithDuration(float duration, float scaleY);

    ScaleYTo* clone() const override;
    // Null, like ScaleTo.
    ScaleYTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleYTo() = default;

    float _startScaleY = 1.0f;
    float _endScaleY = 1.0f;
    float _deltaY = 0.0f;
};

} // namespace cocos2d
