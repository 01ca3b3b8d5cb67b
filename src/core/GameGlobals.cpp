// Process-wide values set at start-up.
#include "core/GameGlobals.h"

std::string commandLine;
bool steamAvailable = false;
int languageIndex = 0;
int gamepadLayout = 0;
