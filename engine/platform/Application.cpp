// The run loop: paced by the director's animation interval, ended by the director or the window.
#include "platform/Application.h"

#include "base/Director.h"
#include "platform/GLView.h"

#include <chrono>
#include <thread>

namespace cocos2d {

Application* Application::s_instance = nullptr;

Application::Application() {
    if (s_instance) CCLOG("a second Application was created; the newest one answers getInstance");
    s_instance = this;
}

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

int Application::run() {
    if (!applicationDidFinishLaunching()) return 1;
    Director* director = Director::getInstance();
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!director->isEnded()) {
        GLView* view = director->getOpenGLView();
        if (view && view->windowShouldClose()) break;
        const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
        const auto now = clock::now();
        if (now - last >= interval) {
            last = now;
            director->mainLoop();
        } else {
            // The view keeps delivering events (focus among them) while the loop waits.
            if (view && !director->isAnimating()) view->pollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (!director->isEnded()) {
        director->end();
        director->mainLoop();
    }
    return 0;
}

} // namespace cocos2d
