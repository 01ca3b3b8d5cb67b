// B10b, B10c: Anguis's busiest patterns in its phase-1 arena of the demo tree, stepped headless through
// the director: the ball spiral (forty electric balls over 4 s) and the two waves of geysers (a column
// rising every 0.4 s, then every 0.3 s, each standing for seconds). The time of one frame, the median
// over the pattern; the worst frame and the most boss parts alive at once are printed beside it. Run from the folder that holds the Resources tree.
// Goal: under 4 ms a frame.
#include "ArenaRun.h"
#include "BenchRow.h"

#include "bosses/Anguis.h"
#include "bosses/BossRoomEvent.h"
#include "physics/PhysicEngine.h"
#include "player/PlayerObject.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "shell/Game.h"
#include "ui/Interface.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include "cocos2d.h"

#include <algorithm>
#include <cstdio>

USING_NS_CC;
using bench::kFrame;
using bench::stepUntil;

int main() {
    Brambleway* run = bench::openArena("tutocave", 2, 21);
    if (!run) return 1;
    Director* director = Director::getInstance();
    GameRoom* room = run->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<Anguis*>(room->findObjectByName("Anguis"));
    if (!event || !boss) {
        std::fprintf(stderr, "the arena has no event or no boss\n");
        return 1;
    }
    director->mainLoop(kFrame);
    PlayerObject* heroine = run->player;
    heroine->setObjectPosition(Vec2(event->getPositionX() - 150, heroine->getPositionY()));
    heroine->syncPosition();
    if (!stepUntil([boss] { return !boss->patternList.empty(); }, 1200)) return 1;

    // Each pattern from above the middle of the arena, the list holding nothing after it.
    struct Case {
        const char* row;
        const char* what;
        void (Anguis::*pattern)();
        int frames;
    };
    const Case cases[] = {{"B10b", "frame of Anguis's ball spiral", &Anguis::castBallSpiral, 60 * 7},
                          {"B10c", "frame of Anguis's two waves of geysers", &Anguis::waterWaves, 60 * 16}};
    for (const Case& k : cases) {
        boss->stopAllActions();
        boss->setObjectPosition(Vec2(event->getPositionX(), boss->getInitialPosition().y + 60));
        boss->patternList = {99, 99};
        boss->patternIndex = 0;
        (boss->*k.pattern)();
        std::vector<double> frames;
        double worst = 0;
        size_t mostParts = 0;
        for (int i = 0; i < k.frames; ++i) {
            // She stays alive and out of the way of the menus.
            Interface::heartContainers = 20;
            Interface::life = 40;
            const auto start = std::chrono::steady_clock::now();
            director->mainLoop(kFrame);
            const double t = bench::secondsSince(start);
            worst = std::max(worst, t);
            mostParts = std::max(mostParts, ObjectRegistry::findObjectsByType("BossElement").size());
            frames.push_back(t);
        }
        bench::printRow(k.row, k.what, bench::median(frames) * 1e3, 0, "ms", "max<=4");
        std::printf("worst frame %.3f ms, at most %zu boss parts alive at once\n", worst * 1e3, mostParts);
    }
    return 0;
}
