// B10r: Raizara's busiest pattern in her arena of the demo tree, stepped headless through the
// director: in her second phase she jumps back across the arena, her landing drops the block columns
// and her three hops the block rain, while a strong soul attack (three rings of 22 souls) flies
// around the room. The time of one frame, the median over the pattern; the worst frame is printed
// beside it. Run from the folder that holds the Resources tree.
// Goal: under 4 ms a frame.
#include "ArenaRun.h"
#include "BenchRow.h"

#include "bosses/BossRoomEvent.h"
#include "bosses/Raizara.h"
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
    Brambleway* run = bench::openArena("icepalace", 1, 20);
    if (!run) return 1;
    Director* director = Director::getInstance();
    GameRoom* room = run->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<Raizara*>(room->findObjectByName("Raizara"));
    if (!event || !boss) {
        std::fprintf(stderr, "the arena has no event or no boss\n");
        return 1;
    }
    PlayerObject* heroine = run->player;
    heroine->setObjectPosition(Vec2(300, heroine->getPositionY()));
    heroine->syncPosition();
    if (!stepUntil([boss] { return boss->lastMove != 6; }, 1200)) return 1;

    // Phase 1, at the point where she turns back: the jump across with its blocks and the hops.
    boss->stopAllActions();
    boss->phase = 1;
    boss->pendingHits = 0;
    boss->setObjectPosition(Vec2(boss->mustJump.x + 24, boss->getPositionY()));
    boss->jumpAcross();
    std::vector<double> frames;
    double worst = 0;
    size_t mostParts = 0;
    for (int i = 0; i < 480; ++i) {
        // She stays alive and out of the way of the menus.
        Interface::heartContainers = 20;
        Interface::life = 40;
        heroine->setObjectPosition(Vec2(400, 40));
        if (i == 60) boss->strongSoulAttack();
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(kFrame);
        const double t = bench::secondsSince(start);
        worst = std::max(worst, t);
        mostParts = std::max(mostParts, ObjectRegistry::findObjectsByType("BossElement").size());
        frames.push_back(t);
    }
    bench::printRow("B10r", "frame of Raizara's jump across with blocks, hops and soul rings", bench::median(frames) * 1e3,
                    0, "ms", "max<=4");
    std::printf("worst frame %.3f ms, at most %zu boss parts alive at once\n", worst * 1e3, mostParts);
    return 0;
}
