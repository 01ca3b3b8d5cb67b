// Joystick slots: full scan against refresh, the controller's pad choice, ignored pads, pad makes.
#include "JoystickSlots.h"
#include "input/FakeInputDevice.h"
#include "input/InputFixture.h"
#include "input/PadProfile.h"
#include "support/KeyCodes.h"


using platform::JoystickSlots;

namespace {


// Plugs scripted pads into chosen slots and checks which of them reach the controller. A full scan
// finds new pads, while the per-frame refresh rereads known ones, so tests either plug pads in
// before installing the device and making a controller, or call the scan themselves. Results are
// read from the controller's held counts and from the shared lists of connected and ignored slots.
// Button 0 on an Xbox pad, which means Ok, is the usual sign that a pad is being heard.
class JoystickSlotsTest : public InputFixture {};

TEST_F(JoystickSlotsTest, PadPluggedInDuringPlayWaitsForAFullScan) {
    GameController* controller = makeController();
    ASSERT_EQ(controller->joystickIndex, -1);

    device.pads[0] = FakeInputDevice::pad(0x045E, 0x028E);
    device.pads[0].buttonPressed[0] = true;
    // Forgets the reads made during setup, so whatever is recorded next comes from the ten frames.
    device.slotsRead.clear();
    frames(10);
    EXPECT_TRUE(device.slotsRead.empty()) << "the per-frame refresh never probes empty slots";
    EXPECT_EQ(controller->heldFrames[InputAction::Ok], 0);
    EXPECT_EQ(controller->joystickIndex, -1);

    JoystickSlots::scanAndUpdate(); // what a menu waiting for input runs
    // The scan finds the pad, but it takes a frame for the controller to adopt the slot and count
    // the press.
    frames(1);
    EXPECT_EQ(controller->joystickIndex, 0);
    EXPECT_EQ(controller->heldFrames[InputAction::Ok], 1);
}

TEST_F(JoystickSlotsTest, UnpluggedPadStopsMatchingAndTheKeyboardCarriesOn) {
    device.pads[2] = FakeInputDevice::pad(0x045E, 0x028E);
    device.pads[2].buttonPressed[0] = true;
    platform::InputDevice::setCurrent(&device);
    GameController* controller = makeController();
    frames(2);
    ASSERT_EQ(controller->heldFrames[InputAction::Ok], 2);

    // The button was down when the pad vanished, so its last reading must not keep Ok held.
    device.pads.clear();
    frames(1);
    EXPECT_FALSE(JoystickSlots::isConnected(2));
    EXPECT_EQ(controller->heldFrames[InputAction::Ok], 0);
    EXPECT_EQ(controller->joystickIndex, 2) << "keeps the old slot number";

    device.keysDown.insert(Key::L);
    frames(1);
    EXPECT_EQ(controller->heldFrames[InputAction::Ok], 1);
}

TEST_F(JoystickSlotsTest, FirstConnectedSlotIsTheControllersButEveryPadIsPolled) {
    device.pads[1] = FakeInputDevice::pad(0x045E, 0x028E);
    device.pads[3] = FakeInputDevice::pad(0x054C, 0x05C4);
    platform::InputDevice::setCurrent(&device);
    GameController* controller = makeController();
    EXPECT_EQ(controller->joystickIndex, 1);
    // The list names the controller's own slot, not every pad plugged in.
    EXPECT_EQ(connectedJoysticks, std::vector<int>{1});

    // The press comes from slot 3 although the controller's slot is 1, and the prompts follow the
    // pad that was pressed.
    device.pads[3].buttonPressed[1] = true; // PS4-type cross
    frames(1);
    EXPECT_EQ(controller->heldFrames[InputAction::Jump], 1);
    EXPECT_EQ(lastPadLayout, 2);
}

TEST_F(JoystickSlotsTest, PadWhoseAxesAllRestAtAnExtremeIsIgnored) {
    // A pad is ignored unless some present axis lies strictly between -80 and 80: 80 is still
    // ignored, 79.9 is not. With no axes nothing can lie inside, so that pad is ignored too.
    const struct {
        const char* what;
        int axes;   // axes 0..axes-1 present
        float rest; // where every present axis rests
        int inside; // an axis moved to `insideAt`, -1 none
        float insideAt;
        bool ignored;
    } cases[] = {
        {"all at 100", 8, 100.0f, -1, 0.0f, true},
        {"all at -100", 8, -100.0f, -1, 0.0f, true},
        {"one axis at exactly 80", 2, 100.0f, 1, 80.0f, true},
        {"one axis just inside", 2, 100.0f, 1, 79.9f, false},
        {"one axis at -79.9", 8, -100.0f, 7, -79.9f, false},
        {"no axes at all", 0, 0.0f, -1, 0.0f, true},
        {"ordinary pad at rest", 8, 0.0f, -1, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::JoystickReading pad = FakeInputDevice::pad(0x045E, 0x028E);
        for (int axis = 0; axis < platform::JoystickReading::kAxisCount; ++axis) {
            pad.hasAxis[axis] = axis < c.axes;
            // Absent axes are left at 0, which is inside the range, so the rows with two axes also
            // prove that hasAxis is respected.
            pad.axisPosition[axis] = axis < c.axes ? c.rest : 0.0f;
        }
        if (c.inside >= 0) pad.axisPosition[c.inside] = c.insideAt;
        pad.buttonPressed[0] = true;
        device.pads.clear();
        device.pads[0] = pad;
        platform::InputDevice::setCurrent(&device);
        GameController* controller = makeController();
        frames(1);
        EXPECT_EQ(ignoredJoysticks, c.ignored ? std::vector<int>{0} : std::vector<int>{});
        // The button is down in every row, so a count of 0 shows the pad was skipped rather than
        // idle.
        EXPECT_EQ(controller->heldFrames[InputAction::Ok], c.ignored ? 0 : 1);
        releaseControllers();
    }
}

TEST_F(JoystickSlotsTest, IgnoredPadComesBackOnceAnAxisMovesInside) {
    device.pads[0] = FakeInputDevice::pad(0x045E, 0x028E);
    for (float& position : device.pads[0].axisPosition)
        position = 100.0f;
    device.pads[0].buttonPressed[0] = true;
    platform::InputDevice::setCurrent(&device);
    GameController* controller = makeController();
    frames(1);
    ASSERT_EQ(ignoredJoysticks, std::vector<int>{0});

    // One axis inside is enough; the other seven stay at 100.
    device.pads[0].axisPosition[2] = 0.0f;
    frames(1);
    EXPECT_TRUE(ignoredJoysticks.empty());
    // The count is 1, not 2, because the frame spent ignored did not count even though the button
    // was down throughout.
    EXPECT_EQ(controller->heldFrames[InputAction::Ok], 1);
}

TEST_F(JoystickSlotsTest, PadProfileByVendorAndProduct) {
    // The Xbox vendor matches with any product, even 0, while the other two vendors need a known
    // product. A known product under the wrong vendor, such as 0x8888 with 0x05C4, gives Other.
    const struct {
        unsigned int vendor, product;
        int profile;
    } cases[] = {
        {0x045E, 0x028E, InputProfile::Xbox},  {0x045E, 0x0000, InputProfile::Xbox},
        {0x054C, 0x0268, InputProfile::PS3},   {0x054C, 0x05C4, InputProfile::PS4},
        {0x054C, 0x09CC, InputProfile::Other}, {0x8888, 0x0308, InputProfile::PS3},
        {0x8888, 0x05C4, InputProfile::Other}, {0x1234, 0x0268, InputProfile::Other},
        {0x0000, 0x0000, InputProfile::Other},
    };
    for (const auto& c : cases) {
        device.pads[4] = FakeInputDevice::pad(c.vendor, c.product);
        // No controller is made here, so the scan has to be run by hand to pick up each row's pad.
        JoystickSlots::scanAndUpdate();
        EXPECT_EQ(padProfile(4), c.profile) << std::hex << c.vendor << ":" << c.product;
    }
    EXPECT_EQ(padProfile(0), InputProfile::Other) << "empty slot";
    EXPECT_EQ(padProfile(-1), InputProfile::Other) << "no slot";
}

TEST_F(JoystickSlotsTest, ControllerForgetsItsSlotWhenFreed) {
    device.pads[5] = FakeInputDevice::pad(0x045E, 0x028E);
    platform::InputDevice::setCurrent(&device);
    makeController();
    ASSERT_EQ(connectedJoysticks, std::vector<int>{5});
    owned.front()->release(); // the screen lets go, the list still holds it
    // Cleared because that reference is already given back; otherwise TearDown would release it a
    // second time.
    owned.clear();
    EXPECT_EQ(connectedJoysticks, std::vector<int>{5});
    // Gives back the list's reference, the last one, and freeing the controller must take its slot
    // off the connected list. The list is then emptied by hand so that purgeAll in TearDown does
    // not release it again.
    GameController::controllers.front()->release();
    GameController::controllers.clear();
    EXPECT_TRUE(connectedJoysticks.empty());
}

} // namespace
