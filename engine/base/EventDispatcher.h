// Delivers the window's key events to the listeners that nodes attached.
//
// A listener is kept (one reference) until it is removed; its node is not retained, so a node
// removes its listeners before it goes. Only listeners of running nodes hear events.
#pragma once

#include "base/EventKeyboard.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace cocos2d {

class EventListenerKeyboard;
class Node;

class EventDispatcher final {
public:
    static EventDispatcher* getInstance();

    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    // Calls every running node's listener; listeners added or removed meanwhile are safe.
    void dispatchKeyEvent(EventKeyboard::KeyCode code, bool pressed);
    size_t listenerCount() const { return _listeners.size(); }

private:
    std::vector<std::pair<EventListenerKeyboard*, Node*>> _listeners;
};

} // namespace cocos2d
