// TEMPORARY: the settings map and pad layout until the settings code lands; delete this file then.
#include "cocos2d.h"

cocos2d::ValueMap gameSettings;
int gamepadLayout = 0;
