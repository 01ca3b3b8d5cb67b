// The rune wheel's open flag, until the wheel itself comes with the characters' code.
#include "player/RuneWheelState.h"

bool musicomOpen = false;
