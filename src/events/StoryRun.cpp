// The story's hooks into the run, empty until the run installs them.
#include "events/StoryRun.h"

bool (*StoryRun::saveEndGame)() = nullptr;
cocos2d::ValueMap (*StoryRun::savedEndGame)() = nullptr;
void (*StoryRun::goHome)() = nullptr;
void (*StoryRun::quitToStartUp)() = nullptr;
