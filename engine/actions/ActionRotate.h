// Interval actions on the target's rotation (degrees, clockwise): RotateTo and RotateBy.
#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

// Turns to an angle the short way round: never more than 180 degrees. The start angle is taken modulo
// 360 (keeping its sign), so the node's rotation may end outside 0..360, e.g. 350 to 10 ends at 370.
class RotateTo final : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);

    RotateTo* clone() const override;
    // Null: a turn to an angle has no reverse.
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo() = default;

    float _dstAngle = 0.0f;
    float _startAngle = 0.0f;
    float _diffAngle = 0.0f;
};

// Turns by an angle from the rotation the target has when the action starts.
class RotateBy final : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy() = default;

    float _deltaAngle = 0.0f;
    float _startAngle = 0.0f;
};

} // namespace cocos2d
