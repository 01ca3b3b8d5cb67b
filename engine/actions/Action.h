// The base of every action (a target node, a tag, a step driven by the action manager), the base of
// actions that last a known time, and the two actions that wrap or watch others: Speed and Follow.
#pragma once

#include "base/Ref.h"
#include "math/Geometry.h"

namespace cocos2d {

class ActionInterval;
class Node;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    // clone and reverse hand back autoreleased actions, like create.
    virtual Action* clone() const = 0;
    // Null when the action has no reverse.
    virtual Action* reverse() const = 0;
    virtual bool isDone() const { return true; }
    // Called when the action is added to its target (also to a paused one).
    virtual void startWithTarget(Node* target);
    // Called once the action has finished; the target is forgotten. An action removed from its target
    // before it finishes is dropped without this call.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt);
    // Progress from 0 to 1.
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration in seconds; instant actions have duration 0.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

// Runs an interval action faster (speed > 1) or slower by scaling every frame's delta.
class Speed final : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    Speed() = default;
    bool initWithAction(ActionInterval* action, float speed);

    ActionInterval* _innerAction = nullptr;
    float _speed = 1.0f;
};

// Keeps a node (usually a layer) placed so that the followed node sits in the middle of the screen,
// within an optional world rectangle. Finishes when the followed node stops running.
class Follow final : public Action {
public:
    // Rect::ZERO: no limits.
    static Follow* create(Node* followedNode, const Rect& worldRect = Rect::ZERO);
    ~Follow() override;

    bool isBoundarySet() const { return _boundarySet; }

    Follow* clone() const override;
    Follow* reverse() const override;
    bool isDone() const override;
    void step(float dt) override;

private:
    Follow() = default;
    bool initWithTarget(Node* followedNode, const Rect& worldRect);

    Node* _followedNode = nullptr;
    Rect _worldRect;
    bool _boundarySet = false;
    // The world is no larger than the screen on both axes: the follower stays where it is.
    bool _boundaryFullyCovered = false;
    Vec2 _halfScreenSize;
    float _leftBoundary = 0.0f;
    float _rightBoundary = 0.0f;
    float _topBoundary = 0.0f;
    float _bottomBoundary = 0.0f;
};

} // namespace cocos2d
