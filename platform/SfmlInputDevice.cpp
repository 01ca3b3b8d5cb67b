// Keyboard and joystick state from SFML; no window is needed for either.
#include "SfmlInputDevice.h"

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <X11/Xlib.h>

namespace platform {

// Answers key and joystick queries from SFML's global state, checking each index against this
// class's limits and SFML's own first. Key queries pass through hasDisplay, which opens an X
// display on first use; the destructor closes it if that succeeded. Joystick readings are as fresh
// as the last poll, so poll comes before readJoystick.
SfmlInputDevice::~SfmlInputDevice() {
    if (_display) XCloseDisplay(static_cast<::Display*>(_display));
}

bool SfmlInputDevice::hasDisplay() {
    // A failed open is remembered too, so a missing display is not tried again at every key query.
    if (!_displayAsked) {
        _displayAsked = true;
        _display = XOpenDisplay(nullptr);
    }
    return _display != nullptr;
}

bool SfmlInputDevice::isKeyPressed(int key) {
    if (key < 0 || key >= kKeyCount || key >= sf::Keyboard::KeyCount) return false;
    if (!hasDisplay()) return false;
    return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
}

void SfmlInputDevice::poll() {
    sf::Joystick::update();
}

bool SfmlInputDevice::readJoystick(int slot, JoystickReading& out) {
    if (slot < 0 || slot >= kJoystickSlots || slot >= static_cast<int>(sf::Joystick::Count)) return false;
    const unsigned int joystick = static_cast<unsigned int>(slot);
    if (!sf::Joystick::isConnected(joystick)) return false;

    // Reset only once the joystick is known to be connected: a false return leaves out untouched.
    out = JoystickReading();
    // Keeps the number the device reports, even where the loop below stops earlier at
    // kButtonCount.
    out.buttonCount = sf::Joystick::getButtonCount(joystick);
    for (int axis = 0; axis < JoystickReading::kAxisCount && axis < sf::Joystick::AxisCount; ++axis) {
        const auto sfAxis = static_cast<sf::Joystick::Axis>(axis);
        out.hasAxis[axis] = sf::Joystick::hasAxis(joystick, sfAxis);
        out.axisPosition[axis] = out.hasAxis[axis] ? sf::Joystick::getAxisPosition(joystick, sfAxis) : 0.0f;
    }
    for (unsigned int button = 0; button < out.buttonCount && button < JoystickReading::kButtonCount;
         ++button)
        out.buttonPressed[button] = sf::Joystick::isButtonPressed(joystick, button);

    const sf::Joystick::Identification id = sf::Joystick::getIdentification(joystick);
    const auto utf8 = id.name.toUtf8();
    out.identification.name.assign(utf8.begin(), utf8.end());
    out.identification.vendorId = id.vendorId;
    out.identification.productId = id.productId;
    return true;
}

} // namespace platform
