// The program: an application that opens an empty scene until the real start-up lands.
#include "cocos2d.h"

USING_NS_CC;

namespace {

class StarterApp final : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

} // namespace

int main(int, char**) {
    StarterApp app;
    return Application::getInstance()->run();
}
