// B11: Harao's busiest pattern in its maze arena of the demo tree, stepped headless through the
// director: a phase-2 roaming crawl (twelve segments at the fastest step, a bomb on every corner and
// junction) with six bombs bursting into missiles along the corridors. The time of one frame, the
// median over 12 s of crawling; the worst frame is printed beside it. Run from the folder that holds
// the Resources tree.
// Goal: under 4 ms a frame.
#include "ArenaRun.h"
#include "BenchRow.h"

#include "bosses/BossRoomEvent.h"
#include "bosses/Harao.h"
#include "bosses/HaraoBomb.h"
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

#include <cstdio>

USING_NS_CC;
using bench::kFrame;
using bench::stepUntil;

int main() {
    Brambleway* run = bench::openArena("earthpalace", 1, 3);
    if (!run) return 1;
    Director* director = Director::getInstance();
    GameRoom* room = run->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<Harao*>(room->findObjectByName("Harao"));
    if (!event || !boss) {
        std::fprintf(stderr, "the arena has no event or no boss\n");
        return 1;
    }
    PlayerObject* heroine = run->player;
    heroine->setObjectPosition(event->getPosition());
    heroine->syncPosition();
    if (!stepUntil([boss] { return boss->isFire || boss->isIce; }, 60 * 40)) return 1;

    // Two phases won: twelve segments, the fastest crawl, bombs on every junction.
    for (int i = 0; i < 2; ++i) {
        boss->hitCount = 4;
        boss->chooseNextPattern();
    }
    for (int i = 0; i < 6; ++i)
        if (HaraoBomb* bomb = HaraoBomb::create())
            bomb->setPosition(boss->cellPosition({i % 2 ? 10 : 2, 2 + 4 * (i % 3)}));
    // Up to the bombs' burst, so that missiles fly through the measured frames.
    stepUntil([] { return false; }, static_cast<int>(HaraoBomb::kFuseTime * 60) - 60);
    std::vector<double> frames;
    double worst = 0;
    size_t mostParts = 0;
    for (int i = 0; i < 720; ++i) {
        // She stays alive and out of the way of the menus.
        Interface::heartContainers = 20;
        Interface::life = 40;
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(kFrame);
        const double t = bench::secondsSince(start);
        worst = std::max(worst, t);
        mostParts = std::max(mostParts, ObjectRegistry::findObjectsByType("BossElement").size() +
                                            ObjectRegistry::findObjectsByType("HaraoBomb").size());
        frames.push_back(t);
    }
    bench::printRow("B11", "frame of the serpent's phase-2 crawl with bombs and missiles", bench::median(frames) * 1e3,
                    0, "ms", "max<=4");
    std::printf("worst frame %.3f ms, at most %zu bombs and missiles alive at once, %zu segments\n", worst * 1e3,
                mostParts, boss->segments.size());
    return 0;
}
