// Input action ids, binding profiles and one entry of a controller's binding list.
#pragma once

// Action ids: integers, since the per-action maps and the name tables are indexed by them.
namespace InputAction {
enum : int {
    Ok = 0,
    Enter = 1,
    Back = 2,
    Cancel = 3,
    Copy = 4,
    Erase = 5,
    PauseResume = 6,
    PauseQuitGame = 7,
    PauseSave = 8,
    Jump = 9,
    Attack = 10,
    Musicom = 11,
    Lexicom = 12,
    Up = 13,
    Right = 14,
    Down = 15,
    Left = 16,
    Shoulder = 17, // the pad's shoulder buttons only; the heroine runs with it
};
constexpr int kCount = 18;
} // namespace InputAction

// Which device a binding belongs to. Other is what pad detection gives a pad it does not know; no
// binding carries it, such a pad borrows the layout chosen in the settings.
namespace InputProfile {
enum : int {
    Keyboard = 1,
    Xbox = 2,
    PS3 = 3,
    PS4 = 4,
    Other = 5,
};
} // namespace InputProfile

// Pad axes in the joystick layer's order; positions run from -100 to 100, Y grows downward,
// PovY upward.
namespace PadAxis {
enum : int { X = 0, Y = 1, Z = 2, R = 3, U = 4, V = 5, PovX = 6, PovY = 7 };
} // namespace PadAxis

struct InputBinding {
    int action = 0;
    int key = -1;      // keyboard key code (SFML order), -1 for pad bindings
    int button = 0;    // pad button, 0 for the other kinds
    int axis = 6;      // pad axis, 6 for the other kinds
    int direction = 0; // +1 or -1 for an axis binding
    bool isAxis = false;
    bool isButton = false;
    bool isKey = false;
    int profile = InputProfile::Keyboard;
};
