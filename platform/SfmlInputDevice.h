// The real keyboard and pads, read through SFML's keyboard and joystick modules.
#pragma once

#include "InputDevice.h"

namespace platform {

class SfmlInputDevice final : public InputDevice {
public:
    SfmlInputDevice() = default;
    SfmlInputDevice(const SfmlInputDevice&) = delete;
    SfmlInputDevice& operator=(const SfmlInputDevice&) = delete;
    ~SfmlInputDevice() override;

    bool isKeyPressed(int key) override;
    void poll() override;
    bool readJoystick(int slot, JoystickReading& out) override;

private:
    // SFML reads key state from the X server and aborts when it cannot reach one, so without a
    // display every key reads as up. Asked once, on the first key query.
    bool hasDisplay();

    bool _displayAsked = false;
    // Our own connection, kept open while the device lives: SFML connects and disconnects on every
    // key query, and a server whose last client leaves resets, refusing the next connection.
    void* _display = nullptr;
};

} // namespace platform
