// A glide to an absolute point that slows down as it arrives (ease-out). Other movement of the node
// is carried along, yet the node still ends exactly on the target.
#pragma once

#include "effects/StackedMove.h"

class SmoothMove final : public StackedMove {
public:
    static SmoothMove* create(float duration, const cocos2d::Vec2& target);
    bool initWithDuration(float duration, const cocos2d::Vec2& target);

    SmoothMove* clone() const override;
    // Null: a move to a point has no reverse.
    SmoothMove* reverse() const override;

private:
    SmoothMove() = default;
    cocos2d::Vec2 positionAt(float t) const override;

    cocos2d::Vec2 _target;
};
