// The input controllers.
#include "input/GameController.h"

void GameController::purgeAll() {}
