// The action manager keeps each target's actions and steps them, target after target.
#include "actions/ActionManager.h"

#include "2d/Node.h"
#include "actions/Action.h"

#include <algorithm>
#include <limits>

namespace cocos2d {

namespace {
// An action index past any list: ends the element's turn.
constexpr ssize_t kEndOfTurn = std::numeric_limits<ssize_t>::max() / 2;

// Takes the dead elements out of the visiting order, keeping the others' order.
template <typename Elements>
void dropDead(Elements& order) {
    order.erase(std::remove_if(order.begin(), order.end(), [](const auto& e) { return !e->alive; }), order.end());
}
} // namespace

ActionManager::~ActionManager() {
    removeAllActions();
}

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
        _elements[target] = element;
        _order.push_back(element);
    }
    CC_GUARD(std::find(element->actions.begin(), element->actions.end(), action) == element->actions.end(), ,
             "an action can run only once at a time on a target");
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Element& element, size_t index) {
    Action* action = element.actions[index];
    if (action == element.currentAction) element.currentActionRemoved = true;
    element.actions.erase(element.actions.begin() + static_cast<ssize_t>(index));
    // Keep the turn on the action that follows the one stepping.
    if (element.stepping && element.actionIndex >= static_cast<ssize_t>(index)) --element.actionIndex;
    action->release();
}

void ActionManager::dropElementIfEmpty(const ElementPtr& element) {
    if (!element->alive || !element->actions.empty() || element->stepping) return;
    element->alive = false;
    _elements.erase(element->target);
    // The dead stay in the visiting order (every live element is also in _elements, so the
    // difference counts them) until they make up half of it: one pass then drops them all, so
    // removing N targets costs N steps, not N searches of the list.
    if (!_updating && 2 * (_order.size() - _elements.size()) > _order.size()) dropDead(_order);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& entry : _elements)
        targets.push_back(entry.second->target);
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    ElementPtr element = findElement(target);
    if (!element) return;
    std::vector<Action*> actions;
    actions.swap(element->actions);
    for (Action* action : actions) {
        if (action == element->currentAction) element->currentActionRemoved = true;
        action->release();
    }
    if (element->stepping) element->actionIndex = kEndOfTurn;
    dropElementIfEmpty(element);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    ElementPtr element = findElement(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it == element->actions.end()) return;
    removeActionAt(*element, it - element->actions.begin());
    dropElementIfEmpty(element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    ElementPtr element = findElement(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]->getTag() == tag) {
            removeActionAt(*element, i);
            break;
        }
    }
    dropElementIfEmpty(element);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    ElementPtr element = findElement(target);
    if (!element) return;
    for (size_t i = element->actions.size(); i-- > 0;)
        if (element->actions[i]->getTag() == tag) removeActionAt(*element, i);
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
    const bool outermost = !_updating;
    _updating = true;
    // By index: elements made during the pass are appended and visited in it.
    for (size_t i = 0; i < _order.size(); ++i) {
        ElementPtr element = _order[i];
        if (!element->alive || element->paused) continue;
        Node* target = element->target;
        target->retain();
        element->stepping = true;
        for (element->actionIndex = 0; element->actionIndex < static_cast<ssize_t>(element->actions.size());
             ++element->actionIndex) {
            Action* action = element->actions[element->actionIndex];
            // The action lives through its own step even if a callback removes it.
            action->retain();
            element->currentAction = action;
            element->currentActionRemoved = false;
            action->step(dt);
            if (!element->currentActionRemoved && action->isDone()) {
                action->stop();
                auto it = std::find(element->actions.begin(), element->actions.end(), action);
                if (it != element->actions.end()) removeActionAt(*element, it - element->actions.begin());
            }
            element->currentAction = nullptr;
            action->release();
        }
        element->stepping = false;
        element->actionIndex = 0;
        dropElementIfEmpty(element);
        // May destroy the node, which removes whatever actions it still has.
        target->release();
    }
    if (outermost) {
        _updating = false;
        if (_order.size() > _elements.size()) dropDead(_order);
    }
}

} // namespace cocos2d
