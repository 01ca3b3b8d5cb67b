// Joystick slot cache over the current input device.
#include "JoystickSlots.h"

namespace platform {

namespace {

// Caches one reading per joystick slot, so queries made between two polls agree with each other.
// Both refresh methods poll the device first and then let read fill or empty slots. The queries
// check the slot through isConnected and give zero, false or an empty record for a closed one.
struct Slot {
    bool open = false;
    JoystickReading state;
};

Slot slots[JoystickSlots::kCount];

bool validSlot(int slot) {
    return slot >= 0 && slot < JoystickSlots::kCount;
}

} // namespace

// Does no range check of its own: callers pass only 0 to kCount - 1.
void JoystickSlots::read(int slot) {
    JoystickReading reading;
    if (InputDevice::current()->readJoystick(slot, reading)) {
        slots[slot].open = true;
        slots[slot].state = reading;
    } else {
        // Resetting the whole slot drops the old buttons and axes along with the open flag.
        slots[slot] = Slot();
    }
}

void JoystickSlots::scanAndUpdate() {
    InputDevice::current()->poll();
    for (int slot = 0; slot < kCount; ++slot)
        read(slot);
}

void JoystickSlots::update() {
    InputDevice::current()->poll();
    for (int slot = 0; slot < kCount; ++slot) {
        if (slots[slot].open) read(slot);
    }
}

bool JoystickSlots::isConnected(int slot) {
    return validSlot(slot) && slots[slot].open;
}

unsigned int JoystickSlots::getButtonCount(int slot) {
    return isConnected(slot) ? slots[slot].state.buttonCount : 0;
}

bool JoystickSlots::hasAxis(int slot, int axis) {
    return isConnected(slot) && axis >= 0 && axis < JoystickReading::kAxisCount &&
           slots[slot].state.hasAxis[axis];
}

float JoystickSlots::getAxisPosition(int slot, int axis) {
    return hasAxis(slot, axis) ? slots[slot].state.axisPosition[axis] : 0.0f;
}

// The index must fit both the array and the pad's own count: with 10 buttons, 9 is the last that
// can read as pressed.
bool JoystickSlots::isButtonPressed(int slot, int button) {
    return isConnected(slot) && button >= 0 && button < JoystickReading::kButtonCount &&
           static_cast<unsigned int>(button) < slots[slot].state.buttonCount &&
           slots[slot].state.buttonPressed[button];
}

JoystickIdentification JoystickSlots::getIdentification(int slot) {
    return isConnected(slot) ? slots[slot].state.identification : JoystickIdentification();
}

void JoystickSlots::closeAll() {
    for (Slot& slot : slots)
        slot = Slot();
}

} // namespace platform
