// The game's eight joystick slots: a cached state per slot, a full scan that opens newly plugged
// pads, and a refresh that only touches the pads already open.
//
// Every query reads the cache. Only scanAndUpdate asks the device about empty slots, so a pad
// plugged in during play stays unseen until a screen that waits for input runs the full scan.
#pragma once

#include "InputDevice.h"

namespace platform {

class JoystickSlots final {
public:
    static constexpr int kCount = InputDevice::kJoystickSlots;

    // Every slot: an open one is read again (and closed when its pad is gone); a closed one is
    // opened when the device reports a pad on it.
    static void scanAndUpdate();
    // Open slots only: read again, or closed when their pad is gone.
    static void update();

    // Slots outside 0..7 read as empty.
    static bool isConnected(int slot);
    static unsigned int getButtonCount(int slot);
    static bool hasAxis(int slot, int axis);
    static float getAxisPosition(int slot, int axis);
    static bool isButtonPressed(int slot, int button);
    static JoystickIdentification getIdentification(int slot);

    // Closes every slot and forgets its state (a new device was installed).
    static void closeAll();

private:
    static void read(int slot);
};

} // namespace platform
