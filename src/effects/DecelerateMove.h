// A vertical move by delta.y that slows down to a stop (2t - t^2), as a rising pick-up settles.
// Only y moves: x stays on the start point, which follows other movement of the node; delta.x is ignored.
#pragma once

#include "effects/StackedMove.h"

class DecelerateMove final : public StackedMove {
public:
    static DecelerateMove* create(float duration, const cocos2d::Vec2& delta);
    bool initWithDuration(float duration, const cocos2d::Vec2& delta);

    DecelerateMove* clone() const override;
    // The same curve by the opposite distance.
    DecelerateMove* reverse() const override;

private:
    DecelerateMove() = default;
    cocos2d::Vec2 positionAt(float t) const override;

    cocos2d::Vec2 _delta;
};
