// The current input device: the real one by default, a fake one in tests and scripted play.
#include "InputDevice.h"

#include "JoystickSlots.h"
#include "DesktopInputDevice.h"

namespace platform {

namespace {

InputDevice* installed = nullptr;

InputDevice* realDevice() {
    static DesktopInputDevice device;
    return &device;
}

} // namespace

InputDevice* InputDevice::current() {
    return installed ? installed : realDevice();
}

void InputDevice::setCurrent(InputDevice* device) {
    installed = device;
    JoystickSlots::closeAll();
}

} // namespace platform
