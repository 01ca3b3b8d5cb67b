// The real keyboard: the game's key codes read from the window's keys, and focus lost letting go.
#include "DesktopInputDevice.h"
#include "WindowKeys.h"

#include "cocos2d.h"

#include <SFML/Window/Keyboard.hpp>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>

// Checks how the desktop device turns the game's stored key codes into answers read from the
// window. The mapping is tested alone first, over a table and then over the whole code range. The
// fixture then hangs a headless view on the director, key events are fed into that view, and the
// device, which is handed no view of its own, has to find them through the director. Unplugging
// the view or taking its focus must make held keys read as released.
USING_NS_CC;
using platform::InputDevice;
using platform::windowKeyFor;

namespace {

// Settings files store SFML's codes: each must name the same key on the window.
TEST(WindowKeysTest, StoredCodesNameTheSameWindowKeys) {
    const struct {
        sf::Keyboard::Key code;
        int windowKey;
    } cases[] = {
        {sf::Keyboard::A, GLFW_KEY_A},           {sf::Keyboard::Z, GLFW_KEY_Z},
        {sf::Keyboard::Num0, GLFW_KEY_0},        {sf::Keyboard::Num9, GLFW_KEY_9},
        {sf::Keyboard::Escape, GLFW_KEY_ESCAPE}, {sf::Keyboard::LControl, GLFW_KEY_LEFT_CONTROL},
        {sf::Keyboard::RSystem, GLFW_KEY_RIGHT_SUPER}, {sf::Keyboard::Menu, GLFW_KEY_MENU},
        {sf::Keyboard::Quote, GLFW_KEY_APOSTROPHE}, {sf::Keyboard::Tilde, GLFW_KEY_GRAVE_ACCENT},
        {sf::Keyboard::Hyphen, GLFW_KEY_MINUS},  {sf::Keyboard::Space, GLFW_KEY_SPACE},
        {sf::Keyboard::Enter, GLFW_KEY_ENTER},   {sf::Keyboard::Delete, GLFW_KEY_DELETE},
        {sf::Keyboard::Add, GLFW_KEY_KP_ADD},    {sf::Keyboard::Divide, GLFW_KEY_KP_DIVIDE},
        {sf::Keyboard::Left, GLFW_KEY_LEFT},     {sf::Keyboard::Down, GLFW_KEY_DOWN},
        {sf::Keyboard::Numpad0, GLFW_KEY_KP_0},  {sf::Keyboard::Numpad9, GLFW_KEY_KP_9},
        {sf::Keyboard::F1, GLFW_KEY_F1},         {sf::Keyboard::F15, GLFW_KEY_F15},
        {sf::Keyboard::Pause, GLFW_KEY_PAUSE},
    };
    for (const auto& c : cases) EXPECT_EQ(windowKeyFor(c.code), c.windowKey) << "code " << c.code;

    // The loop below runs to kKeyCount, so a count that drifted from SFML's would leave codes
    // untested; this stops the build instead.
    static_assert(InputDevice::kKeyCount == sf::Keyboard::KeyCount, "one code per SFML key");
    std::set<int> seen;
    for (int code = 0; code < InputDevice::kKeyCount; ++code) {
        const int key = windowKeyFor(code);
        // Space is 32, the lowest named GLFW key, so an unmapped code's -1 fails here.
        EXPECT_GE(key, GLFW_KEY_SPACE) << "code " << code;
        EXPECT_LE(key, GLFW_KEY_LAST) << "code " << code;
        // insert reports false in second when the key is already in the set, which catches two
        // codes mapped to one window key.
        EXPECT_TRUE(seen.insert(key).second) << "code " << code << " shares its key";
    }
    // One below the range, the first code past it and one far out must all give -1.
    for (int code : {-1, InputDevice::kKeyCount, 1000}) EXPECT_EQ(windowKeyFor(code), -1);
}

class DesktopInputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = GLView::createHeadless(Size(480, 270));
        Director::getInstance()->setOpenGLView(view);
    }
    void TearDown() override {
        // The director outlives each test, so the view and any pause have to be undone here or
        // they would carry over into the next one.
        Director::getInstance()->setOpenGLView(nullptr);
        Director::getInstance()->resume();
        AutoreleasePool::getInstance()->clear();
    }

    GLView* view = nullptr;
    platform::DesktopInputDevice device;
};

TEST_F(DesktopInputDeviceTest, KeysReadTheWindowsKeyEvents) {
    view->onKey(GLFW_KEY_LEFT, true);
    view->onKey(GLFW_KEY_X, true);
    EXPECT_TRUE(device.isKeyPressed(sf::Keyboard::Left));
    EXPECT_TRUE(device.isKeyPressed(sf::Keyboard::X));
    EXPECT_FALSE(device.isKeyPressed(sf::Keyboard::Right));
    EXPECT_FALSE(device.isKeyPressed(sf::Keyboard::Numpad4)) << "the keypad's 4 is another key";
    view->onKey(GLFW_KEY_X, false);
    EXPECT_FALSE(device.isKeyPressed(sf::Keyboard::X));
    // The codes on either side of the valid range must read as up rather than index anything.
    for (int code : {-1, InputDevice::kKeyCount}) EXPECT_FALSE(device.isKeyPressed(code));
    // Codes the window never reports stay harmless.
    view->onKey(GLFW_KEY_UNKNOWN, true);
    // The count itself is one past the last valid code.
    view->onKey(GLView::kKeyCodeCount, true);

    Director::getInstance()->setOpenGLView(nullptr);
    EXPECT_FALSE(device.isKeyPressed(sf::Keyboard::Left)) << "no window, no keys";
    platform::JoystickReading reading;
    // Valid slots run from 0 to kJoystickSlots - 1, so these two calls probe both edges.
    EXPECT_FALSE(device.readJoystick(-1, reading));
    EXPECT_FALSE(device.readJoystick(InputDevice::kJoystickSlots, reading));
}

TEST_F(DesktopInputDeviceTest, KeyHeldWhileFocusGoesElsewhereReadsReleased) {
    view->onKey(GLFW_KEY_RIGHT, true);
    view->onKey(GLFW_KEY_SPACE, true);
    // Losing focus has to drop held keys by itself, as no key-up event is sent here for either
    // key.
    GLView::onWindowFocusChanged(nullptr, 0);
    EXPECT_FALSE(device.isKeyPressed(sf::Keyboard::Right));
    EXPECT_FALSE(device.isKeyPressed(sf::Keyboard::Space));

    // Back in focus, the key still held counts only once pressed again.
    GLView::onWindowFocusChanged(nullptr, 1);
    EXPECT_FALSE(device.isKeyPressed(sf::Keyboard::Right));
    view->onKey(GLFW_KEY_RIGHT, true);
    EXPECT_TRUE(device.isKeyPressed(sf::Keyboard::Right));
}

} // namespace
