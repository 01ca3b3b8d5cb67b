// The one way the game reads its input devices: keyboard keys by SFML key code, joystick slots by number.
#pragma once

#include <string>

namespace platform {

// Who made a pad: its name and USB ids.
struct JoystickIdentification {
    std::string name;
    unsigned int vendorId = 0;
    unsigned int productId = 0;
};

// Everything a device reports about the pad in one joystick slot.
struct JoystickReading {
    // Axes X, Y, Z, R, U, V, PovX, PovY; positions run from -100 to 100.
    static constexpr int kAxisCount = 8;
    static constexpr int kButtonCount = 32;

    unsigned int buttonCount = 0;
    bool hasAxis[kAxisCount] = {};
    float axisPosition[kAxisCount] = {};
    bool buttonPressed[kButtonCount] = {};
    JoystickIdentification identification;
};

class InputDevice {
public:
    static constexpr int kJoystickSlots = 8;
    // Key codes run from 0 (A) to 100 (Pause), in SFML's order.
    static constexpr int kKeyCount = 101;

    virtual ~InputDevice() = default;

    // Whether the key is down now; codes outside 0..100 are never down.
    virtual bool isKeyPressed(int key) = 0;
    // Takes in what the system reports since the last poll: new state, pads plugged or unplugged.
    virtual void poll() = 0;
    // False when no pad is on the slot; otherwise fills `out` with the pad's state from the last poll.
    virtual bool readJoystick(int slot, JoystickReading& out) = 0;

    // The device the game reads: the real keyboard and pads unless a test or a script installed another.
    static InputDevice* current();
    // Installs a device (null: back to the real one). The joystick slots close, so the next full
    // scan sees the new device's pads.
    static void setCurrent(InputDevice* device);
};

} // namespace platform
