// The game's key codes (SFML's numbering, which settings files store) as the window's GLFW keys.
#pragma once

namespace platform {

// The GLFW key of a key code 0..100; -1 (no key) for any other code.
int windowKeyFor(int keyCode);

} // namespace platform
