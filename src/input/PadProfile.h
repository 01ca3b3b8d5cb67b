// Which binding profile a pad gets, from the make and model it reports.
#pragma once

// The InputProfile of the pad in a joystick slot: Xbox-type, PS3-type, PS4-type, or Other for any
// pad not recognised (and for an empty or invalid slot).
int padProfile(int slot);
