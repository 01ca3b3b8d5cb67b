// The game run.
#include "shell/Brambleway.h"

Brambleway* Brambleway::current = nullptr;
