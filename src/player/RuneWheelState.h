// The heroine's link with the rune board: the board's open flag (while it is set she does not
// steer) and the hooks the board calls to stop, lock and find her.
#pragma once

#include "ui/Musicom.h"

// Hands the board the hooks that reach the heroine; made once, when a heroine is made.
void installHeroineMusicomHooks();
