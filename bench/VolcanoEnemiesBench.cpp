// B9: the ember hall of the demo tree in a running game with 100 of the volcano's enemies awake at
// once (double spikes, crobz, dark heads, death flowers, hornets, ice hornets, both skull shells,
// magma flowers and red mouths in turn, made by the room factory's class table from map
// dictionaries), stepped headless through the director: the time of one frame. Run from the
// folder that holds the Resources tree.
// Goal: at most 2 ms a frame.
#include "BenchRow.h"

#include "actors/GameObject.h"
#include "physics/PhysicEngine.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "shell/Game.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"

#include "cocos2d.h"

#include <cstdio>
#include <string>

USING_NS_CC;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

Brambleway* startRun() {
    Director* director = Director::getInstance();
    director->runWithScene(Game::createScene("volcano"));
    for (int i = 0; i < 2000; ++i) {
        director->mainLoop(kFrame);
        Brambleway* run = Brambleway::current;
        if (run && run->map && run->map->currentRoom) {
            director->runFrames(5, kFrame);
            return run;
        }
    }
    return nullptr;
}

// 96 more, spread over the hall's floor and air (the map already places one of each kind).
int addEnemies(Brambleway* run) {
    const struct {
        const char* className;
        const char* editorName;
        float y;
    } kinds[] = {{"BigEarth", "doublespike", 42}, {"Crobz", "crobz", 36}, {"DarkHead", "darkhead", 150},
                 {"DeathFlower", "deathflower", 40},
                 {"Hornet", "hornet", 30}, {"IceHornet", "icehornet", 30}, {"SkullShell", "skullshell1", 48},
                 {"SkullShellSup", "skullshell2", 48}, {"MagmaFlower", "magmaflower", 40}, {"RedMouth", "redmouth", 30}};
    int made = 0;
    for (int i = 0; i < 96; ++i) {
        const auto& kind = kinds[i % (sizeof kinds / sizeof kinds[0])];
        auto maker = ObjectFactory::creators().find(kind.className);
        if (maker == ObjectFactory::creators().end()) continue;
        char position[64];
        std::snprintf(position, sizeof position, "{%d,%g}", 30 + (i * 5) % 500, kind.y + (i % 3) * 20);
        ValueMap data{{"Position", Value(std::string(position))}, {"EditorName", Value(kind.editorName)},
                      {"ID", Value(5000 + i)}, {"ZDepth", Value(4)}, {"FlipX", Value(i % 2 == 0)}};
        if (GameObject* enemy = maker->second(data, run->map->currentRoom->lighting)) {
            enemy->syncPosition();
            ++made;
        }
    }
    return made;
}

} // namespace

int main() {
    FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    PhysicEngine::getInstance()->init();
    Brambleway* run = startRun();
    if (!run) {
        std::fprintf(stderr, "the run never entered its first map (no Resources here?)\n");
        return 1;
    }
    if (addEnemies(run) != 96) {
        std::fprintf(stderr, "the class table made fewer enemies than asked\n");
        return 1;
    }
    Director* director = Director::getInstance();
    director->runFrames(60, kFrame); // settled on the floor, plans under way
    std::vector<double> frames;
    for (int i = 0; i < 1200; ++i) {
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(kFrame);
        frames.push_back(bench::secondsSince(start));
    }
    bench::printRow("B9", "frame with 100 hall enemies awake", bench::median(frames) * 1e3, 0, "ms", "max<=2");
    return 0;
}
