// B12: the final form's busiest patterns in its arena of the demo tree, stepped headless through the
// director: the two sweeping fans of electric balls (32 balls in flight with their bodies) and the
// quake's white screen with its 80 explosions. The time of one frame, the median over each pattern;
// the worst frame is printed beside it. Run from the folder that holds the Resources tree.
// Goal: under 4 ms a frame.
#include "ArenaRun.h"
#include "BenchRow.h"

#include "bosses/AnguisFinal.h"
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
#include <functional>

USING_NS_CC;
using bench::kFrame;
using bench::stepUntil;

namespace {

// One pattern from its start, `frames` frames of it timed; the heroine kept alive.
void timePattern(AnguisFinal* boss, const std::function<void()>& pattern, int frames, const char* id,
                 const char* what) {
    boss->stopAllActions();
    for (AnguisPart* part : boss->parts())
        part->stopAllActions();
    pattern();
    std::vector<double> times;
    double worst = 0;
    size_t mostObjects = 0;
    for (int i = 0; i < frames; ++i) {
        Interface::heartContainers = 20;
        Interface::life = 40;
        const auto start = std::chrono::steady_clock::now();
        Director::getInstance()->mainLoop(kFrame);
        const double t = bench::secondsSince(start);
        worst = std::max(worst, t);
        mostObjects = std::max(mostObjects, GameObject::allObjects.size());
        times.push_back(t);
    }
    bench::printRow(id, what, bench::median(times) * 1e3, 0, "ms", "max<=4");
    std::printf("worst frame %.3f ms, at most %zu objects alive at once\n", worst * 1e3, mostObjects);
}

} // namespace

int main() {
    Brambleway* run = bench::openArena("darkpalace", 1, 6);
    if (!run) return 1;
    GameRoom* room = run->map->currentRoom;
    auto* event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
    auto* boss = dynamic_cast<AnguisFinal*>(room->findObjectByName("Anguis"));
    if (!event || !boss) {
        std::fprintf(stderr, "the arena has no event or no boss\n");
        return 1;
    }
    PlayerObject* heroine = run->player;
    heroine->setObjectPosition(Vec2(event->getPositionX() - 200, heroine->getPositionY()));
    heroine->syncPosition();
    if (!stepUntil([boss] { return boss->lastPattern != 6; }, 2400)) return 1;

    // The fans: 16 volleys of two balls over 3.2 s, then the balls fly out of the arena.
    timePattern(boss, [boss] { boss->attackBallFans(); }, 60 * 5, "B12", "frame of the final boss's ball fans");
    // The quake: the walls, the shaking, then four explosions every 0.2 s for 4 s.
    timePattern(boss, [boss] { boss->attackQuake(); }, 60 * 18, "B12b", "frame of the final boss's quake");
    return 0;
}
