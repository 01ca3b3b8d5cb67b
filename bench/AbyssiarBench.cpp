// B10: Abyssiar's busiest pattern in its arena of the demo tree, stepped headless through the
// director: the bolt storm (twelve bolts over 9 s) with both waves crossing the arena and eight light
// balls in flight the whole time. The time of one frame, the median over the storm; the worst frame
// is printed beside it. Run from the folder that holds the Resources tree.
// Goal: under 4 ms a frame.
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

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool stepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Director::getInstance()->mainLoop(kFrame);
    }
    return done();
}

bool settled(Brambleway* run) {
    return run && run->map && run->map->currentRoom && !run->mapTransition && run->player &&
           run->player->controllable && !run->player->inCutscene;
}

} // namespace

int main() {
    FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    PhysicEngine::getInstance()->init();
    Director* director = Director::getInstance();
    director->runWithScene(Game::createScene("waterpalace"));
    if (!stepUntil([] { return settled(Brambleway::current); }, 3000)) {
        std::fprintf(stderr, "the run never entered its first map (no Resources here?)\n");
        return 1;
    }
    Brambleway* run = Brambleway::current;
    run->goToMap("", 1, 6);
    if (!stepUntil([run] { return settled(run) && run->map->currentRoom->roomId == 1; }, 1200)) return 1;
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
