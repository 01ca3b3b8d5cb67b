// Key events to the listeners of running nodes.
#include "base/EventDispatcher.h"

#include "2d/Node.h"
#include "base/EventListenerKeyboard.h"

#include <algorithm>

namespace cocos2d {

// Keeps pairs of listener and node in the order they were added and calls them in that order,
// whatever the nodes' places in the scene. Adding takes a reference to the listener, and both ways
// of removing give it back.
EventDispatcher* EventDispatcher::getInstance() {
    static EventDispatcher instance;
    return &instance;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node) {
    if (!listener || !node) return;
    listener->retain();
    _listeners.emplace_back(listener, node);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // A stable partition moves the node's entries to the end without disturbing the calling order
    // of the rest.
    auto gone = std::stable_partition(_listeners.begin(), _listeners.end(),
                                      [node](const auto& entry) { return entry.second != node; });
    for (auto it = gone; it != _listeners.end(); ++it)
        it->first->release();
    _listeners.erase(gone, _listeners.end());
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& entry : _listeners)
        entry.first->release();
    _listeners.clear();
}

void EventDispatcher::dispatchKeyEvent(EventKeyboard::KeyCode code, bool pressed) {
    // A snapshot: a listener may remove itself (or others) while it runs.
    auto snapshot = _listeners;
    for (auto& entry : snapshot)
        entry.first->retain();
    EventKeyboard event(code, pressed);
    for (auto& entry : snapshot) {
        // This must come before isRunning(): an entry removed by an earlier listener may name a
        // node that no longer exists. Listeners added during the dispatch are not in the snapshot
        // and wait for the next event.
        const bool stillThere = std::find(_listeners.begin(), _listeners.end(), entry) != _listeners.end();
        if (stillThere && entry.second->isRunning()) {
            auto& call = pressed ? entry.first->onKeyPressed : entry.first->onKeyReleased;
            if (call) call(code, &event);
        }
    }
    for (auto& entry : snapshot)
        entry.first->release();
}

} // namespace cocos2d
