// The on-screen pictures of the button or key bound to an action, alone or beside a caption.
#pragma once

#include "cocos2d.h"

#include <string>

// The picture of the pad button, pad direction or keyboard key that drives `action` on the device in
// use. Never null; an empty sprite when there is nothing to show.
cocos2d::Sprite* createActionIcon(int action);

// The icon (tag 0) at the left and the caption `textKey` of the "Menus" texts (tag 1) at the right;
// fading the node fades both.
cocos2d::Sprite* createActionPrompt(int action, const std::string& textKey);
