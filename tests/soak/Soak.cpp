// The soak run: the real game run (`Brambleway` through the game scene) on every demo zone in
// turn, headless, with random keys held and changed every few frames, for a given time. Prints
// one line per zone and, after each full round, the resident memory, so growth across rounds
// shows. A crash ends the process; scripts/soak.sh reports it and starts the next round.
//   bw_soak <seconds> [frames per zone] [seed]     run from the folder holding Resources/
#include "actors/GameObject.h"
#include "audio/SoundEngine.h"
#include "input/GameController.h"
#include "physics/PhysicEngine.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "shell/Game.h"
#include "support/WorldReset.h"
#include "ui/Interface.h"
#include "ui/LevelSelection.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "effects/LayersGesture.h"

#include "InputDevice.h"
#include "cocos2d.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <unistd.h>

USING_NS_CC;

namespace {

// Keys held at random: arrows, the action keys of the default bindings, Return and Escape.
class RandomKeys final : public platform::InputDevice {
public:
    explicit RandomKeys(unsigned seed) : _random(seed) {}
    void shuffle() {
        static const int keys[] = {71, 72, 73, 74, 20, 8, 14, 15, 2, 58, 36, 57};
        _down.clear();
        std::uniform_int_distribution<int> count(0, 3), pick(0, int(std::size(keys)) - 1);
        for (int i = count(_random); i > 0; --i)
            _down.insert(keys[pick(_random)]);
    }
    bool isKeyPressed(int key) override { return _down.count(key) != 0; }
    void poll() override {}
    bool readJoystick(int, platform::JoystickReading&) override { return false; }
    std::mt19937& random() { return _random; }

private:
    std::mt19937 _random;
    std::set<int> _down;
};

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The same set-up and tear-down the game-run tests make around one run.
void startFresh() {
    Director::getInstance()->reset();
    FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    SpriteFrameCache::destroyInstance();
    AnimationCache::destroyInstance();
    PhysicEngine::getInstance()->init();
    resetRunState();
    Interface::setHeartContainers(0);
    GameMap::applyMapStartData = true;
}

// As a run's end does: the sounds the run registered go with it, so the next run's list starts
// empty as it does in the game.
void tearDown() {
    Director::getInstance()->reset();
    if (SoundEngine* sound = SoundEngine::getInstance()) {
        sound->clearMusics();
        sound->clearEffects();
    }
    EventDispatcher::getInstance()->removeAllEventListeners();
    GameController::purgeAll();
    destroyListedObjects();
    LayersGesture::current = nullptr;
    Camera2D::current = nullptr;
    AutoreleasePool::getInstance()->clear();
    SpriteFrameCache::destroyInstance();
    AnimationCache::destroyInstance();
    Director::getInstance()->reset();
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const int framesPerZone = argc > 2 ? std::atoi(argv[2]) : 1800;
    const unsigned seed = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : unsigned(::getpid());
    RandomKeys keys(seed);
    platform::InputDevice::setCurrent(&keys);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    const std::vector<std::string>& zones = LevelSelection::zoneNameList();
    std::printf("soak: seed %u, %zu zones, %d frames each\n", seed, zones.size(), framesPerZone);
    long firstRound = 0;
    long frames = 0;
    for (int round = 1; std::chrono::steady_clock::now() < end; ++round) {
        for (const std::string& zone : zones) {
            if (std::chrono::steady_clock::now() >= end) break;
            startFresh();
            Director::getInstance()->runWithScene(Game::createScene(zone));
            std::uniform_int_distribution<int> hold(2, 30);
            for (int frame = 0; frame < framesPerZone;) {
                keys.shuffle();
                for (int n = hold(keys.random()); n > 0 && frame < framesPerZone; --n, ++frame)
                    Director::getInstance()->mainLoop(1.0f / 60);
            }
            frames += framesPerZone;
            tearDown();
            std::printf("soak: round %d zone %s done, rss %ld kB\n", round, zone.c_str(), residentKb());
            std::fflush(stdout);
        }
        const long rss = residentKb();
        if (round == 1) firstRound = rss;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("soak: round %d complete at %.0f s, %ld frames so far, rss %ld kB (after round 1: %ld kB, "
                    "growth %ld kB, %.1f%%)\n",
                    round, elapsed, frames, rss, firstRound, rss - firstRound,
                    firstRound > 0 ? 100.0 * double(rss - firstRound) / double(firstRound) : 0.0);
        std::fflush(stdout);
    }
    platform::InputDevice::setCurrent(nullptr);
    return 0;
}
