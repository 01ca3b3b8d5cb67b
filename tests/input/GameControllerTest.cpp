// The controller's bindings under each pad profile and layout, and its per-action press state over frames.
#include "input/FakeInputDevice.h"
#include "input/InputFixture.h"
#include "support/KeyCodes.h"

#include <cmath>
#include <string>

// Drives a controller through scripted keys and pads, one frame at a time, and reads back its
// per-action counters. The tables install a device state, make a controller, press something, run
// a frame and compare the actions whose held count is exactly 1. The later tests follow those
// counters over longer runs: hold and release times, double presses, disabling, pausing and the
// references that keep a controller polling. Pads must be in place before the device is installed
// and the controller made, because the frame refresh does not probe empty slots.
USING_NS_CC;

namespace {

constexpr unsigned int kNone = 0;

using namespace InputAction;

class GameControllerTest : public InputFixture {};

// One button or key down, under a pad make and a layout setting: which actions start, and which
// layout the prompts would show.
TEST_F(GameControllerTest, BindingsFollowThePadsMakeOrTheLayoutSetting) {
    // A recognised make beats the setting: in the first row the setting is 2, yet button 0 gives
    // Ok and Jump and the prompts show layout 0. For unrecognised pads the setting decides, and an
    // out-of-range 7 acts as 0.
    const struct {
        const char* what;
        unsigned int vendor, product; // kNone: no pad
        int layout;
        int button, key; // -1: none
        std::set<int> actions;
        // 0 is the Xbox layout, 1 PS3 and 2 PS4. It is compared just for rows with a bound button;
        // key rows carry a 0 that goes unchecked.
        int lastLayout;
    } cases[] = {
        {"xbox A", 0x045E, 0x028E, 2, 0, -1, {Ok, Jump}, 0},
        {"xbox start", 0x045E, 0x02EA, 0, 7, -1, {Enter, PauseResume}, 0},
        {"xbox X", 0x045E, 0x028E, 0, 2, -1, {Copy, PauseSave, Attack, Lexicom}, 0},
        {"xbox back", 0x045E, 0x028E, 0, 6, -1, {Cancel}, 0},
        {"ps3 cross", 0x054C, 0x0268, 0, 2, -1, {Ok, Jump}, 1},
        {"ps3 triangle", 0x054C, 0x0268, 0, 0, -1, {Erase, PauseQuitGame, Musicom}, 1},
        {"ps4 whatever the layout", 0x054C, 0x05C4, 1, 1, -1, {Ok, Jump}, 2},
        {"ps4 circle", 0x054C, 0x05C4, 0, 2, -1, {Back}, 2},
        {"ps3-style third party", 0x8888, 0x0308, 0, 2, -1, {Ok, Jump}, 1},
        {"unknown pad, ps3 layout", 0x1234, 0x0001, 1, 2, -1, {Ok, Jump}, 1},
        {"unknown pad, xbox layout", 0x1234, 0x0001, 0, 0, -1, {Ok, Jump}, 0},
        {"other sony pad, ps4 layout", 0x054C, 0x09CC, 2, 1, -1, {Ok, Jump}, 2},
        {"other third-party pad, xbox layout", 0x8888, 0x0001, 0, 0, -1, {Ok, Jump}, 0},
        {"unknown pad, layout out of range", 0x1234, 0x0001, 7, 0, -1, {Ok, Jump}, 0},
        {"left shoulder", 0x054C, 0x0268, 0, 4, -1, {Shoulder}, 1},
        {"right shoulder", 0x045E, 0x028E, 0, 5, -1, {Shoulder}, 0},
        {"button without binding", 0x045E, 0x028E, 0, 11, -1, {}, 0},
        {"key L", kNone, kNone, 0, -1, Key::L, {Ok, Jump}, 0},
        {"key Escape", kNone, kNone, 0, -1, Key::Escape, {Cancel, PauseResume}, 0},
        {"key P", kNone, kNone, 0, -1, Key::P, {Copy, PauseSave, Attack}, 0},
        {"key O", kNone, kNone, 0, -1, Key::O, {Erase, PauseQuitGame, Musicom}, 0},
        {"key K", kNone, kNone, 0, -1, Key::K, {Back}, 0},
        {"key I", kNone, kNone, 0, -1, Key::I, {Lexicom}, 0},
        {"key Return", kNone, kNone, 0, -1, Key::Return, {Enter}, 0},
        {"left arrow", kNone, kNone, 0, -1, Key::LeftArrow, {Left}, 0},
        {"right arrow", kNone, kNone, 0, -1, Key::RightArrow, {Right}, 0},
        {"up arrow", kNone, kNone, 0, -1, Key::UpArrow, {Up}, 0},
        {"down arrow", kNone, kNone, 0, -1, Key::DownArrow, {Down}, 0},
        {"key Q", kNone, kNone, 0, -1, Key::Q, {Left}, 0},
        {"key A", kNone, kNone, 0, -1, Key::A, {Left}, 0},
        {"key D", kNone, kNone, 0, -1, Key::D, {Right}, 0},
        {"key Z", kNone, kNone, 0, -1, Key::Z, {Up}, 0},
        {"key W", kNone, kNone, 0, -1, Key::W, {Up}, 0},
        {"key S", kNone, kNone, 0, -1, Key::S, {Down}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device.pads.clear();
        device.keysDown.clear();
        if (c.vendor != kNone) device.pads[0] = FakeInputDevice::pad(c.vendor, c.product);
        gamepadLayout = c.layout;
        // -1 is no layout, so a value left by the previous row cannot pass for this one's result.
        lastPadLayout = -1;
        platform::InputDevice::setCurrent(&device);
        GameController* controller = makeController();

        // Pressed after the controller exists, so the press begins in the single frame run below.
        // Rows with a button must name a vendor, since indexing an empty slot here would plug in a
        // blank pad.
        if (c.button >= 0) device.pads[0].buttonPressed[c.button] = true;
        if (c.key >= 0) device.keysDown.insert(c.key);
        frames(1);

        EXPECT_EQ(pressedActions(controller), c.actions);
        if (c.button >= 0 && !c.actions.empty()) {
            EXPECT_EQ(lastPadLayout, c.lastLayout);
        }
        // Without this the next row would start with this row's controller still in the list and
        // polling.
        releaseControllers();
    }
}

TEST_F(GameControllerTest, DirectionsFromTheStickPastHalfWayAndFromTheHat) {
    // Positions run from -100 to 100 and the threshold is exclusive: 50 gives nothing, 50.5 gives
    // Right. The two vertical axes have opposite signs, so -100 on Y and 100 on PovY both mean Up.
    const struct {
        const char* what;
        unsigned int product; // of Sony: 0x05C4 PS4-type, 0x0268 PS3-type (no hat bindings)
        int axis;
        float position;
        std::set<int> actions;
    } cases[] = {
        {"stick right at half way", 0x05C4, PadAxis::X, 50.0f, {}},
        {"stick right past half way", 0x05C4, PadAxis::X, 50.5f, {Right}},
        {"stick left", 0x05C4, PadAxis::X, -50.5f, {Left}},
        {"stick up (y grows downward)", 0x05C4, PadAxis::Y, -100.0f, {Up}},
        {"stick down", 0x05C4, PadAxis::Y, 60.0f, {Down}},
        {"hat up (povy grows upward)", 0x05C4, PadAxis::PovY, 100.0f, {Up}},
        {"hat left", 0x05C4, PadAxis::PovX, -100.0f, {Left}},
        {"ps3-type pad ignores the hat", 0x0268, PadAxis::PovX, 100.0f, {}},
        {"ps3-type stick", 0x0268, PadAxis::X, 100.0f, {Right}},
        {"unbound axis", 0x05C4, PadAxis::Z, 100.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh pad for each row puts every axis back to the middle, so the previous row's tilt
        // cannot add a direction.
        device.pads[0] = FakeInputDevice::pad(0x054C, c.product);
        platform::InputDevice::setCurrent(&device);
        GameController* controller = makeController();
        device.pads[0].axisPosition[c.axis] = c.position;
        frames(1);
        EXPECT_EQ(pressedActions(controller), c.actions);
        releaseControllers();
    }
}

TEST_F(GameControllerTest, HoldThenReleaseCountsFramesAndTimes) {
    GameController* controller = makeController();
    // Every action is registered with its long-ago values, so a first press is never a double press.
    ASSERT_EQ(controller->heldFrames.size(), 18u);
    for (int action = 0; action < InputAction::kCount; ++action) {
        // 100 seconds stands for long ago; starting from 0 would make the first press look like
        // the second of a pair.
        EXPECT_EQ(controller->releasedTime[action], 100.0f);
        EXPECT_EQ(controller->lastHoldTime[action], 100.0f);
    }

    device.keysDown.insert(Key::L);
    for (int frame = 1; frame <= 3; ++frame) {
        frames(1);
        EXPECT_EQ(controller->heldFrames[Ok], frame);
        // Each frame lasts 1/60 s, so the three frames give 1/60, 2/60 and 3/60 s.
        EXPECT_NEAR(controller->heldTime[Ok], frame / 60.0f, 1e-5f);
        EXPECT_EQ(controller->releasedTime[Ok], 0.0f);
        EXPECT_FALSE(controller->doublePressed[Ok]);
    }
    device.keysDown.clear();
    frames(1);
    EXPECT_EQ(controller->heldFrames[Ok], 0);
    // The three held frames make 3/60 = 0.05 s, which moves to lastHoldTime as heldTime drops to
    // 0.
    EXPECT_NEAR(controller->lastHoldTime[Ok], 0.05f, 1e-5f);
    EXPECT_EQ(controller->heldTime[Ok], 0.0f);
    // The frame that notices the release already counts towards the released time, so it reads
    // 1/60 rather than 0.
    EXPECT_NEAR(controller->releasedTime[Ok], 1 / 60.0f, 1e-5f);
    frames(1);
    EXPECT_NEAR(controller->releasedTime[Ok], 2 / 60.0f, 1e-5f);
    // Actions not touched keep counting their release.
    EXPECT_NEAR(controller->releasedTime[Back], 100.0f + 5 / 60.0f, 1e-4f);
}

TEST_F(GameControllerTest, DoublePressNeedsAShortPressAndAShortGap) {
    // Times are frames times dt: 3 frames at 1/60 are 0.05 s and 15 are 0.25 s. In the last row
    // one frame of 0.005 s falls under the 0.01 s bounce limit, while one frame at 1/60 is about
    // 0.017 s and passes. The rows bracket the upper limits without fixing them: the press limit
    // lies between 0.05 and 0.3 s, the gap limit between 0.1 and 0.25 s.
    const struct {
        const char* what;
        int holdFrames, gapFrames;
        float dt;
        bool doubled;
    } cases[] = {
        {"0.05 s press, 0.1 s gap", 3, 6, 1 / 60.0f, true},
        {"one-frame gap", 3, 1, 1 / 60.0f, true},
        {"0.25 s gap", 3, 15, 1 / 60.0f, false},
        {"0.3 s press", 18, 6, 1 / 60.0f, false},
        {"a release under 0.01 s is a bounce", 3, 1, 0.005f, false},
    };
    const auto run = [](int count, float dt) { Director::getInstance()->runFrames(count, dt); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameController* controller = makeController();
        device.keysDown.insert(Key::K);
        run(c.holdFrames, c.dt);
        device.keysDown.clear();
        run(c.gapFrames, c.dt);
        device.keysDown.insert(Key::K);
        run(1, c.dt);
        // Confirms the second press began in this very frame, where the doubled flag is decided.
        ASSERT_EQ(controller->heldFrames[Back], 1);
        EXPECT_EQ(controller->doublePressed[Back], c.doubled);
        run(3, c.dt);
        EXPECT_EQ(controller->doublePressed[Back], c.doubled) << "stays for the whole second press";
        device.keysDown.clear();
        run(1, c.dt);
        EXPECT_FALSE(controller->doublePressed[Back]);
        releaseControllers();
    }
}

TEST_F(GameControllerTest, DisabledControllerReadsNothing) {
    GameController* controller = makeController();
    device.keysDown.insert(Key::L);
    frames(4);
    controller->enabled = false;
    // The query must answer false at once, before a frame has run, although the key is still down.
    EXPECT_FALSE(controller->isActionActive(Ok));
    frames(1);
    EXPECT_EQ(controller->heldFrames[Ok], 0);
    // Disabling ends the hold like a real release: the four frames held before it become the last
    // hold time, about 0.067 s.
    EXPECT_NEAR(controller->lastHoldTime[Ok], 4 / 60.0f, 1e-5f);
}

TEST_F(GameControllerTest, UpdatesBeforeObjectsAndStandsStillWhilePaused) {
    GameController* controller = makeController();
    int seenByObjects = -1;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Priority 0 is where ordinary objects update. The variable's address doubles as the target
    // that identifies this callback when it is unscheduled.
    scheduler->schedulePerFrame([&](float) { seenByObjects = controller->heldFrames[Ok]; }, &seenByObjects, 0,
                                false);
    device.keysDown.insert(Key::L);
    frames(1);
    EXPECT_EQ(seenByObjects, 1) << "the press is visible to priority-0 updates in the frame it begins";

    Director::getInstance()->pause();
    frames(5);
    // Five frames pass with the key down, yet the count stays at 1 because a paused director does
    // not advance the controller.
    EXPECT_EQ(controller->heldFrames[Ok], 1);
    Director::getInstance()->resume();
    // The callback holds references to this test's locals, so it must be gone before they are.
    scheduler->unscheduleUpdate(&seenByObjects);
}

TEST_F(GameControllerTest, PurgeKeepsAControllerAScreenStillHolds) {
    device.pads[0] = FakeInputDevice::pad(0x045E, 0x028E);
    platform::InputDevice::setCurrent(&device);
    GameController* screens = makeController();
    GameController* other = makeController();
    EXPECT_EQ(screens->index, 0);
    EXPECT_EQ(other->index, 1);
    EXPECT_EQ(GameController::first(), screens);
    // Two controllers share the one pad, and its slot is listed once.
    EXPECT_EQ(connectedJoysticks, std::vector<int>{0});

    // Drops the list's references and resets the count; the ones taken by makeController keep both
    // objects alive.
    GameController::purgeAll();
    EXPECT_TRUE(GameController::controllers.empty());
    EXPECT_EQ(GameController::first(), nullptr);
    EXPECT_TRUE(connectedJoysticks.empty());
    EXPECT_EQ(GameController::controllerCount, 0);

    // The screen still polls its controller, and it still follows the devices.
    device.keysDown.insert(Key::L);
    frames(1);
    EXPECT_EQ(screens->heldFrames[Ok], 1);
    EXPECT_EQ(makeController()->index, 0) << "numbering starts again";
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->hasUpdate(screens));
    releaseControllers();
    // The pointer may dangle by now, so it serves as a lookup key and must not be dereferenced
    // here.
    EXPECT_FALSE(scheduler->hasUpdate(screens)) << "released by its last holder, it stops polling";
}

TEST_F(GameControllerTest, KeyboardLayoutSettingOutOfRangeReadsAsZero) {
    const struct {
        Value setting;
        // Only 0 and 1 are layouts. A 2 falls back to 0 instead of being clamped to 1, as do an
        // empty value and text.
        int layout;
    } cases[] = {{Value(), 0}, {Value(1), 1}, {Value(2), 0}, {Value(-1), 0}, {Value("x"), 0}};
    for (const auto& c : cases) {
        gameSettings["KBControls"] = c.setting;
        EXPECT_EQ(GameController::keyboardLayout(), c.layout) << c.setting.getDescription();
    }
}

} // namespace
