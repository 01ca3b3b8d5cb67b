// The game's view: the window size for the monitor, and the window or full-screen view itself.
#pragma once

#include "math/Geometry.h"

namespace cocos2d {
class GLView;
}

// Every screen is laid out on this design area, scaled to the window, and the game runs a frame
// this often.
constexpr float kDesignWidth = 480.0f;
constexpr float kDesignHeight = 270.0f;
constexpr double kFrameInterval = 1.0 / 60.0;

// The window size for a monitor of the given size: the largest of 1440 x 810, 960 x 540 and
// 480 x 270 that fits it in both directions (a window as wide as the monitor fits); 480 x 270
// when none does.
cocos2d::Size windowSizeForMonitor(const cocos2d::Size& monitor);

// The view the game draws into, titled "Brambleway 2": full screen on the primary monitor, or a
// window sized by windowSizeForMonitor. Without a display the view is headless, window-sized.
cocos2d::GLView* createGameView(bool fullscreen);

// Shows or hides the mouse cursor over the game's window (hidden while playing).
void setGameCursorVisible(bool visible);
