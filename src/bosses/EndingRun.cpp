// The ending's hook into the run, unset until the run installs it.
#include "bosses/EndingRun.h"

void (*EndingRun::goToEden)() = nullptr;
