// The application: the game's delegate hooks and the run loop.
#pragma once

#include "base/Macros.h"

namespace cocos2d {

class Application {
public:
    Application();
    virtual ~Application();

    // The one application of the process, or null.
    static Application* getInstance();

    // Called once before the loop starts; false ends the run at once.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Runs the director's loop at its animation interval until the director ends or the
    // window is asked to close. Returns the process exit code.
    int run();

private:
    static Application* s_instance;
};

} // namespace cocos2d
