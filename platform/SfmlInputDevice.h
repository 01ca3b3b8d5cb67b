// The real keyboard and pads, read through SFML's keyboard and joystick modules.
#pragma once

#include "InputDevice.h"

namespace platform {

class SfmlInputDevice final : public InputDevice {
public:
    bool isKeyPressed(int key) override;
    void poll() override;
    bool readJoystick(int slot, JoystickReading& out) override;

private:
    // SFML reads key state from the X server and aborts when it cannot reach one, so without a
    // display every key reads as up. Asked once, on the first key query.
    bool hasDisplay();

    int _displayState = -1; // -1 not asked yet, 0 none, 1 reachable
};

} // namespace platform
