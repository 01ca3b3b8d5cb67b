// One frame's input polling: the controller's per-frame update reading every keyboard binding from
// the real device (the key state the window's events left in the view) and the joystick slots.
// Goal: under 50 microseconds a frame.
#include "BenchRow.h"

#include "input/GameController.h"

#include "cocos2d.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

USING_NS_CC;

int main() {
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createHeadless(Size(1440, 810)));
    director->getOpenGLView()->onKey(GLFW_KEY_RIGHT, true); // held, as when she walks
    GameController* controller = GameController::create();
    constexpr int kFrames = 20000;
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) controller->update(1.0f / 60.0f);
        rounds.push_back(bench::secondsSince(start) / kFrames);
    }
    bench::printRow("input", "one frame's input polling", bench::median(rounds) * 1e6, 0, "us", "max<=50");
    GameController::purgeAll();
    return 0;
}
