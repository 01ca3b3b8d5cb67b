// A vertical move by delta.y that speeds up from rest (t^2), as a fall begins.
// Only y moves: x stays on the start point, which follows other movement of the node; delta.x is ignored.
#pragma once

#include "effects/StackedMove.h"

class AccelerateMove final : public StackedMove {
public:
    static AccelerateMove* create(float duration, const cocos2d::Vec2& delta);
    bool initWithDuration(float duration, const cocos2d::Vec2& delta);

    AccelerateMove* clone() const override;
    // The same curve by the opposite distance.
    AccelerateMove* reverse() const override;

private:
    AccelerateMove() = default;
    cocos2d::Vec2 positionAt(float t) const override;

    cocos2d::Vec2 _delta;
};
