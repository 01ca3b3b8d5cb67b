// A keyboard listener: the calls a node wants for key presses and releases.
#pragma once

#include "base/EventKeyboard.h"
#include "base/Ref.h"

#include <functional>

namespace cocos2d {

class EventListenerKeyboard final : public Ref {
public:
    static EventListenerKeyboard* create() {
        auto* listener = new EventListenerKeyboard();
        listener->autorelease();
        return listener;
    }

    std::function<void(EventKeyboard::KeyCode, EventKeyboard*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, EventKeyboard*)> onKeyReleased;

private:
    EventListenerKeyboard() = default;
};

} // namespace cocos2d
