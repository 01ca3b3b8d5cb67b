// The real keyboard and pads: keys from the game's own window, pads through SFML's joystick module.
#pragma once

#include "InputDevice.h"

namespace platform {

class DesktopInputDevice final : public InputDevice {
public:
    // The key state the director's view collected from its window's events: only keys pressed
    // while the game has focus count, and a read never asks the display server. Without a view
    // (or with one that has no window) every key is up.
    bool isKeyPressed(int key) override;
    void poll() override;
    bool readJoystick(int slot, JoystickReading& out) override;
};

} // namespace platform
