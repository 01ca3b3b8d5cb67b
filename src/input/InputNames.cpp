// The input name tables. Defined without a size so a missing or extra entry fails to compile
// against the sizes in the header.
#include "input/InputNames.h"

// Holds constant text tables that turn a layout, action or key number into a name, plus a list of
// picture names; position is the only link, so swapping two entries still compiles but shows the
// wrong name.
const char* const controllerLayoutNames[] = {"XBOX", "PS3", "PS4"};

const char* const inputActionNames[] = {
    "Ok",   "Enter",  "Back",    "Cancel",  "Copy", "Erase", "PauseResume", "PauseQuitGame", "PauseSave",
    "Jump", "Attack", "Musicom", "Lexicom", "Up",   "Right", "Down",        "Left",          "",
};

// Follows the key codes the bindings use: "Esc" sits at 36, "Ret" at 58 and "Left" at 71, the
// values of Escape, Return and LeftArrow in the controller's key list.
const char* const keyNames[] = {
    "A",    "B",     "C",       "D",    "E",     "F",      "G",      "H",        "I",     "J",      "K",
    "L",    "M",     "N",       "O",    "P",     "Q",      "R",      "S",        "T",     "U",      "V",
    "W",    "X",     "Y",       "Z",    "0",     "1",      "2",      "3",        "4",     "5",      "6",
    "7",    "8",     "9",       "Esc",  "LCtrl", "LShift", "LAlt",   "LSys",     "RCtrl", "RShift", "RAlt",
    "RSys", "Menu",  "[",       "]",    ";",     ",",      ".",      "'",        "/",     "\\",     "~",
    "=",    "-",     "Space",   "Ret",  "<-",    "Tab",    "PageUp", "PageDown", "End",   "Home",   "Inser",
    "Supr", "+",     "-",       "*",    "/",     "Left",   "Right",  "Up",       "Down",  "Num0",   "Num1",
    "Num2", "Num3",  "Num4",    "Num5", "Num6",  "Num7",   "Num8",   "Num9",     "F1",    "F2",     "F3",
    "F4",   "F5",    "F6",      "F7",   "F8",    "F9",     "F10",    "F11",      "F12",   "F13",    "F14",
    "F15",  "Pause", "Unknown",
};

// The first two blocks of seven share one order, so a picture's PS4 counterpart is seven further
// on: start is 5 and 12. The neutral block puts its pad picture last instead.
const char* const inputIconFiles[] = {
    "input_360_a.png",       "input_360_b.png",      "input_360_x.png",        "input_360_y.png",
    "input_360_pad.png",     "input_360_start.png",  "input_360_select.png",   "input_ps4_cross.png",
    "input_ps4_circle.png",  "input_ps4_square.png", "input_ps4_triangle.png", "input_ps4_pad.png",
    "input_ps4_start.png",   "input_ps4_select.png", "input_neutral_1.png",    "input_neutral_2.png",
    "input_neutral_3.png",   "input_neutral_4.png",  "input_neutral_5.png",    "input_neutral_6.png",
    "input_neutral_pad.png", "input_key.png",        "input_key_pad.png",
};

const char* keyName(int keyCode) {
    // The -1 that pad bindings carry as their key ends here too.
    if (keyCode < 0 || keyCode > 101) return keyNames[101];
    return keyNames[keyCode];
}
