// Process-wide values set at start-up.
#include "shell/GameGlobals.h"

std::string commandLine;
bool steamAvailable = false;
int languageIndex = 0;
int gamepadLayout = 0;
