// B10t: Tara's busiest pattern in its arena of the demo tree, stepped headless through the director:
// a whole standing cycle of the third stage, its volley of 21 shots and then ten showers of 13 to 17
// spores each while the gem is open, the spores of one shower still falling when the next comes. The
// time of one frame, the median over the volley and the showers; the worst frame is printed beside
// it. Run from the folder that holds the Resources tree.
// Goal: under 4 ms a frame.
#include "ArenaRun.h"
#include "BenchRow.h"

#include "bosses/BossRoomEvent.h"
#include "bosses/Tara.h"
#include "enemies/Projectile.h"
#include "physics/PhysicEngine.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "shell/Game.h"
#include "ui/Interface.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"

#include "cocos2d.h"

#include <cstdio>

USING_NS_CC;
using bench::kFrame;
using bench::stepUntil;

namespace {

size_t projectilesAlive() {
    size_t n = 0;
    for (GameObject* object : GameObject::allObjects)
        if (dynamic_cast<Projectile*>(object)) ++n;
    return n;
}

} // namespace

int main() {
    Brambleway* run = bench::openArena("snowcave", 2, 12);
    if (!run) return 1;
    Director* director = Director::getInstance();
    GameRoom* room = run->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<Tara*>(room->findObjectByName("Tara"));
    if (!event || !boss) {
        std::fprintf(stderr, "the arena has no event or no boss\n");
        return 1;
    }
    PlayerObject* heroine = run->player;
    heroine->setObjectPosition(Vec2(event->getPositionX(), heroine->getPositionY()));
    heroine->syncPosition();
    if (!stepUntil([boss] { return boss->getActionByTag(Tara::cycleActionTag) != nullptr; }, 1200)) return 1;

    // The third stage's cycle from its start; the frames from the first shot to the gem's closing.
    boss->stage = Tara::kStages - 1;
    boss->startCycle();
    std::vector<double> frames;
    double worst = 0;
    size_t most = 0;
    bool opened = false;
    for (int i = 0; i < 60 * 22; ++i) {
        // She stays alive and out of the way of the menus.
        Interface::heartContainers = 20;
        Interface::life = 40;
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(kFrame);
        const double t = bench::secondsSince(start);
        const bool open = Tara::zoneOpen(boss->gemZone);
        opened = opened || open;
        if (opened && !open) break;
        if (i < 5 * 60) continue; // the stand before the volley
        worst = std::max(worst, t);
        most = std::max(most, projectilesAlive());
        frames.push_back(t);
    }
    bench::printRow("B10t", "frame of Tara's third-stage volley and spore showers", bench::median(frames) * 1e3, 0,
                    "ms", "max<=4");
    std::printf("worst frame %.3f ms over %zu frames, at most %zu shots and spores alive at once\n", worst * 1e3,
                frames.size(), most);
    return 0;
}
