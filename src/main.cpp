// The program: keeps the command line and runs the game's application until its window closes.
//
// Two environment switches help measure a run without touching the command line the game reads:
// BW_FRAME_TIMES=<file> writes each frame's time to the file, BW_DISPLAY_STATS=1 shows frames per
// second and frame time in a corner of the window.
#include "shell/AppDelegate.h"
#include "core/GameGlobals.h"

#include "CommandLine.h"

#include "base/Director.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    commandLine = platform::joinCommandLine(argc, argv);
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (const char* frameTimes = std::getenv("BW_FRAME_TIMES"); frameTimes && *frameTimes)
        director->recordFrameTimes(frameTimes);
    if (const char* stats = std::getenv("BW_DISPLAY_STATS"); stats && std::strcmp(stats, "1") == 0)
        director->setDisplayStats(true);
    AppDelegate app;
    return cocos2d::Application::getInstance()->run();
}
