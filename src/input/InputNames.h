// Names shown for input: pad layouts, actions, keyboard keys, and the pictures of buttons and keys.
#pragma once

// Indexed by the pad layout setting: "XBOX", "PS3", "PS4".
extern const char* const controllerLayoutNames[3];
// Indexed by action id; the shoulder action has no name.
extern const char* const inputActionNames[18];
// Indexed by key code; the last entry, "Unknown", stands for every code past the table.
extern const char* const keyNames[102];
// Sprite frame names of the pad button, pad direction and key pictures.
extern const char* const inputIconFiles[23];

// The name of a key code; codes past the table, and negative ones, read as "Unknown".
const char* keyName(int keyCode);
