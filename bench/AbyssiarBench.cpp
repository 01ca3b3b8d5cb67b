// B10: Abyssiar's busiest pattern in its arena of the demo tree, stepped headless through the
// director: the bolt storm (twelve bolts over 9 s) with both waves crossing the arena and eight light
// balls in flight the whole time. The time of one frame, the median over the storm; the worst frame
// is printed beside it. Run from the folder that holds the Resources tree.
// Goal: under 4 ms a frame.
#include "ArenaRun.h"
#include "BenchRow.h"

#include "bosses/AbyBall.h"
#include "bosses/Abyssiar.h"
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

#include <cstdio>

USING_NS_CC;
using bench::kFrame;
using bench::stepUntil;

int main() {
    Brambleway* run = bench::openArena("waterpalace", 1, 6);
    if (!run) return 1;
    Director* director = Director::getInstance();
    GameRoom* room = run->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<Abyssiar*>(room->findObjectByName("Abyssiar"));
    if (!event || !boss) {
        std::fprintf(stderr, "the arena has no event or no boss\n");
        return 1;
    }
    PlayerObject* heroine = run->player;
    heroine->setObjectPosition(Vec2(event->getPositionX() - 150, heroine->getPositionY()));
    heroine->syncPosition();
    if (!stepUntil([boss] { return boss->currentPattern >= 0; }, 1200)) return 1;

    // At a fifth of its life, with no recoil left, the storm; the waves and balls beside it.
    boss->life = 4;
    boss->hurtStage = 2;
    boss->stopAllActions();
    boss->callBoltStorm();
    boss->launchWave(Vec2(100, 200), Vec2(860, 200));
    boss->launchWave(Vec2(860, 60), Vec2(100, 60));
    for (int i = 0; i < 8; ++i)
        AbyBall::create(Vec2(300 + 50 * i, 150 + (i % 3) * 30), Vec2(i % 2 ? 0.05f : -0.05f, 0.02f));
    std::vector<double> frames;
    double worst = 0;
    size_t mostParts = 0;
    for (int i = 0; i < 540; ++i) {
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
    bench::printRow("B10", "frame of the boss's bolt storm with balls and waves", bench::median(frames) * 1e3, 0,
                    "ms", "max<=4");
    std::printf("worst frame %.3f ms, at most %zu boss parts alive at once\n", worst * 1e3, mostParts);
    return 0;
}
