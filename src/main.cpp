// The program: keeps the command line and runs the game's application until its window closes.
#include "shell/AppDelegate.h"
#include "shell/GameGlobals.h"

#include "CommandLine.h"

int main(int argc, char** argv) {
    commandLine = platform::joinCommandLine(argc, argv);
    AppDelegate app;
    return cocos2d::Application::getInstance()->run();
}
