// The base of every action: a target node, a tag and a step driven by the action manager.
#pragma once

#include "base/Ref.h"

namespace cocos2d {

class Node;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // Null when the action has no reverse.
    virtual Action* reverse() const = 0;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called once the action finishes or is stopped; the target is forgotten.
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

} // namespace cocos2d
