// A key press or release from the window, by the engine's own key codes.
#pragma once

namespace cocos2d {

class EventKeyboard final {
public:
    // The keys the game's screens read; the window reports both Enter keys as KEY_ENTER (32).
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_BACKSPACE = 7,
        KEY_SPACE = 59,
        KEY_ENTER = 32,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
    };

    EventKeyboard(KeyCode code, bool pressed) : keyCode(code), isPressed(pressed) {}

    KeyCode keyCode;
    bool isPressed;
};

} // namespace cocos2d
