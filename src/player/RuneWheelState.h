// Whether the rune wheel is open: while it is, the heroine does not steer.
#pragma once

extern bool musicomOpen;
