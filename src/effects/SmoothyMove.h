// A move by a distance, eased at both ends (smoothstep). Moves of the node made meanwhile, by other
// actions or by physics, are added on top.
#pragma once

#include "effects/StackedMove.h"

class SmoothyMove final : public StackedMove {
public:
    static SmoothyMove* create(float duration, const cocos2d::Vec2& delta);
    bool initWithDuration(float duration, const cocos2d::Vec2& delta);

    SmoothyMove* clone() const override;
    // The move by the opposite distance.
    SmoothyMove* reverse() const override;

private:
    SmoothyMove() = default;
    cocos2d::Vec2 positionAt(float t) const override;

    cocos2d::Vec2 _delta;
};
