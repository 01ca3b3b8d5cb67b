// Keys from the director's view, joystick state from SFML.
#include "DesktopInputDevice.h"

#include "WindowKeys.h"

#include "base/Director.h"
#include "platform/GLView.h"

#include <SFML/Window/Joystick.hpp>

namespace platform {

// Answers key queries from the window's view and fills joystick readings from SFML, whose state
// moves on only when poll runs.
bool DesktopInputDevice::isKeyPressed(int key) {
    const cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    return view && view->isKeyDown(windowKeyFor(key));
}

void DesktopInputDevice::poll() {
    sf::Joystick::update();
}

bool DesktopInputDevice::readJoystick(int slot, JoystickReading& out) {
    // The range is checked before the cast, since a negative slot would turn into a huge unsigned
    // number.
    if (slot < 0 || slot >= kJoystickSlots || slot >= static_cast<int>(sf::Joystick::Count)) return false;
    const unsigned int joystick = static_cast<unsigned int>(slot);
    if (!sf::Joystick::isConnected(joystick)) return false;

    // Clearing comes after the connection check, so a failed read leaves the caller's record
    // untouched, and buttons the pad lacks read as up.
    out = JoystickReading();
    out.buttonCount = sf::Joystick::getButtonCount(joystick);
    for (int axis = 0; axis < JoystickReading::kAxisCount && axis < sf::Joystick::AxisCount; ++axis) {
        const auto sfAxis = static_cast<sf::Joystick::Axis>(axis);
        out.hasAxis[axis] = sf::Joystick::hasAxis(joystick, sfAxis);
        // An axis the pad lacks reads as centred.
        out.axisPosition[axis] = out.hasAxis[axis] ? sf::Joystick::getAxisPosition(joystick, sfAxis) : 0.0f;
    }
    for (unsigned int button = 0; button < out.buttonCount && button < JoystickReading::kButtonCount;
         ++button)
        out.buttonPressed[button] = sf::Joystick::isButtonPressed(joystick, button);

    const sf::Joystick::Identification id = sf::Joystick::getIdentification(joystick);
    // SFML holds the name as UTF-32 text; its UTF-8 bytes are copied one by one into the plain
    // string.
    const auto utf8 = id.name.toUtf8();
    out.identification.name.assign(utf8.begin(), utf8.end());
    out.identification.vendorId = id.vendorId;
    out.identification.productId = id.productId;
    return true;
}

} // namespace platform
