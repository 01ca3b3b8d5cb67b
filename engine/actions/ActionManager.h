// Runs every node's actions once per frame, before any other update.
//
// Actions are kept per target in the order they were added. Adding, removing and stopping actions
// (all of a target's too, or the target itself going away) from inside a running action are safe:
// a removed action is stopped at once and is not stepped again.
#pragma once

#include "base/Ref.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    // A paused add holds the action until the target is resumed (a node not yet running).
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions; // each holds one reference
        bool paused = false;
        bool alive = true;
        unsigned long long order = 0;
    };
    using ElementPtr = std::shared_ptr<Element>;

    ElementPtr findElement(const Node* target) const;
    // Releases the action at index i of the element and marks it gone.
    void detach(Element& element, size_t index);
    void dropElementIfEmpty(const ElementPtr& element);

    std::unordered_map<const Node*, ElementPtr> _elements;
    unsigned long long _nextOrder = 0;
    Action* _currentAction = nullptr;
    bool _currentActionRemoved = false;
};

} // namespace cocos2d
