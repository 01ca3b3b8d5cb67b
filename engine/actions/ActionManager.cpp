// The action manager keeps each target's actions and steps them in the order targets first got one.
#include "actions/ActionManager.h"

#include "2d/Node.h"
#include "actions/Action.h"

#include <algorithm>

namespace cocos2d {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::ElementPtr ActionManager::findElement(const Node* target) const {
    auto it = _elements.find(target);
    return it == _elements.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    CC_GUARD(action && target, , "addAction needs an action and a target");
    ElementPtr element = findElement(target);
    if (!element) {
        element = std::make_shared<Element>();
        element->target = target;
        element->paused = paused;
        element->order = _nextOrder++;
        _elements[target] = element;
    }
    CC_GUARD(std::find(element->actions.begin(), element->actions.end(), action) == element->actions.end(), ,
             "an action can run only once at a time on a target");
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(Element& element, size_t index) {
    Action* action = element.actions[index];
    element.actions.erase(element.actions.begin() + index);
    if (action == _currentAction) _currentActionRemoved = true;
    action->release();
}

void ActionManager::dropElementIfEmpty(const ElementPtr& element) {
    if (!element->actions.empty()) return;
    element->alive = false;
    _elements.erase(element->target);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& entry : _elements) targets.push_back(entry.second->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    ElementPtr element = findElement(target);
    if (!element) return;
    while (!element->actions.empty()) detach(*element, element->actions.size() - 1);
    dropElementIfEmpty(element);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    ElementPtr element = findElement(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it == element->actions.end()) return;
    detach(*element, it - element->actions.begin());
    dropElementIfEmpty(element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    ElementPtr element = findElement(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]->getTag() == tag) {
            detach(*element, i);
            break;
        }
    }
    dropElementIfEmpty(element);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    ElementPtr element = findElement(target);
    if (!element) return;
    for (size_t i = element->actions.size(); i-- > 0;)
        if (element->actions[i]->getTag() == tag) detach(*element, i);
    dropElementIfEmpty(element);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    ElementPtr element = findElement(target);
    if (!element) return nullptr;
    for (Action* action : element->actions)
        if (action->getTag() == tag) return action;
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    ElementPtr element = findElement(target);
    return element ? static_cast<ssize_t>(element->actions.size()) : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (ElementPtr element = findElement(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (ElementPtr element = findElement(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    ElementPtr element = findElement(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    std::vector<ElementPtr> elements;
    elements.reserve(_elements.size());
    for (auto& entry : _elements) elements.push_back(entry.second);
    std::sort(elements.begin(), elements.end(),
              [](const ElementPtr& a, const ElementPtr& b) { return a->order < b->order; });

    for (const ElementPtr& element : elements) {
        if (!element->alive || element->paused) continue;
        // Actions added during this step wait for the next frame.
        const std::vector<Action*> snapshot = element->actions;
        for (Action* action : snapshot) {
            if (!element->alive) break;
            if (std::find(element->actions.begin(), element->actions.end(), action) == element->actions.end())
                continue;
            // Keep the action alive through its own step even if it is removed meanwhile.
            action->retain();
            _currentAction = action;
            _currentActionRemoved = false;
            action->step(dt);
            if (!_currentActionRemoved && action->isDone()) {
                action->stop();
                auto it = std::find(element->actions.begin(), element->actions.end(), action);
                if (it != element->actions.end()) detach(*element, it - element->actions.begin());
            } else if (_currentActionRemoved) {
                action->stop();
            }
            _currentAction = nullptr;
            action->release();
        }
        if (element->alive) dropElementIfEmpty(element);
    }
}

} // namespace cocos2d
