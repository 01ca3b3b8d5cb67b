// An eased move toward a point: the distance is fixed when the move starts, so other movement of the
// node during the move shifts where it ends.
#pragma once

#include "effects/StackedMove.h"

class SmoothyMoveTo final : public StackedMove {
public:
    static SmoothyMoveTo* create(float duration, const cocos2d::Vec2& target);
    bool initWithDuration(float duration, const cocos2d::Vec2& target);

    SmoothyMoveTo* clone() const override;
    // Null: a move to a point has no reverse.
    SmoothyMoveTo* reverse() const override;
    void startWithTarget(cocos2d::Node* target) override;

private:
    SmoothyMoveTo() = default;
    cocos2d::Vec2 positionAt(float t) const override;

    cocos2d::Vec2 _delta;
    cocos2d::Vec2 _target;
};
