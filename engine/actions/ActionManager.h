// Runs every node's actions once per frame, before any other update.
//
// Targets are visited in the order they first got an action (a target whose actions all ended starts
// again at the back); a target's actions run in the order they were added. Within one pass:
// - an action added to the target being stepped, or to a target not yet visited, takes its first step
//   in this same pass; one added to a target already visited waits for the next frame;
// - after all of a target's actions are removed during its own turn (stopAllActions from a callback),
//   actions then added to it wait for the next frame;
// - a removed action is not stepped again; one removed during its own step finishes that step.
// Removed actions are dropped without stop(): only finished actions are stopped.
// A target is kept alive to the end of its turn, so a callback may remove (and release) its own node.
// Targets are not retained otherwise: a node that is destroyed takes its actions with it.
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

    // Starts the action on the target at once (startWithTarget). `paused` applies when the target has no
    // actions yet; otherwise the action shares the target's current paused state. Node::runAction pauses
    // the actions of a node that is not running, until its onEnter.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Pausing holds the target's actions, also those added to it while it stays paused. A target
    // without actions is not remembered as paused.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions; // each holds one reference
        bool paused = false;
        bool alive = true;
        // Set during the element's turn in update.
        bool stepping = false;
        ssize_t actionIndex = 0;
        Action* currentAction = nullptr;
        bool currentActionRemoved = false;
    };
    using ElementPtr = std::shared_ptr<Element>;

    ElementPtr findElement(const Node* target) const;
    void removeActionAt(Element& element, size_t index);
    // Forgets an element without actions, unless it is in its turn (it is checked again at the end).
    void dropElementIfEmpty(const ElementPtr& element);

    std::unordered_map<const Node*, ElementPtr> _elements;
    // Visiting order; dropped elements stay here, marked dead, until the running update ends or the
    // dead make up half of it.
    std::vector<ElementPtr> _order;
    bool _updating = false;
};

} // namespace cocos2d
