// The boss benches' way in: a headless game run on a demo map, stepped through the director with
// a fixed frame, and the heroine taken through a door into the boss's room, as a player gets there.
#pragma once

#include "physics/PhysicEngine.h"
#include "player/PlayerObject.h"
#include "shell/AppDelegate.h"
#include "shell/Brambleway.h"
#include "shell/Game.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"

#include "cocos2d.h"

#include <cstdio>
#include <functional>

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;

// Steps frames until `done` holds, at most `limit` of them; whether it came to hold.
inline bool stepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        cocos2d::Director::getInstance()->mainLoop(kFrame);
    }
    return done();
}

// In a room, no map change under way, and hers to control.
inline bool settled(Brambleway* run) {
    return run && run->map && run->map->currentRoom && !run->mapTransition && run->player &&
           run->player->controllable && !run->player->inCutscene;
}

// A run started on `mapName`, then through door `doorId` into room `roomId`; null (said on stderr)
// when it never gets there.
inline Brambleway* openArena(const char* mapName, int roomId, int doorId) {
    cocos2d::FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    PhysicEngine::getInstance()->init();
    cocos2d::Director::getInstance()->runWithScene(Game::createScene(mapName));
    if (!stepUntil([] { return settled(Brambleway::current); }, 3000)) {
        std::fprintf(stderr, "the run never entered its first map (no Resources here?)\n");
        return nullptr;
    }
    Brambleway* run = Brambleway::current;
    run->goToMap("", roomId, doorId);
    if (!stepUntil([run, roomId] { return settled(run) && run->map->currentRoom->roomId == roomId; }, 1200)) {
        std::fprintf(stderr, "the run never reached room %d of %s\n", roomId, mapName);
        return nullptr;
    }
    return run;
}

} // namespace bench
