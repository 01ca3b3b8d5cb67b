// Interval actions that move their target: MoveBy, MoveTo, JumpBy and JumpTo.
//
// All of them stack: each step carries along whatever else moved the node since the previous step
// (another move, physics, game code), so two moves by (10, 0) and (0, 10) at once end at (+10, +10).
#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    bool initWithDuration(float duration, const Vec2& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;

    Vec2 _positionDelta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves to a point: the delta is taken from the target's position when the action starts.
class MoveTo final : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // Null: a move to a point has no reverse.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    MoveTo() = default;

    Vec2 _endPosition;
};

// Moves by a delta in `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& deltaPosition, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& deltaPosition, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;

    Vec2 _startPosition;
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 0;
    Vec2 _previousPosition;
};

class JumpTo final : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    // Null: a jump to a point has no reverse.
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    JumpTo() = default;

    Vec2 _endPosition;
};

} // namespace cocos2d
