// The game run's scripted journeys: back to the library's start point, to the library by its
// teleporter pad, to Eden after the last fight, and home at the very end. Each covers the screen
// while the map is switched underneath.
#include "shell/Brambleway.h"

#include "audio/SoundEngine.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "events/BackToRoom.h"
#include "events/RoomKept.h"
#include "events/Teleporter.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"
#include "world/StartPoint.h"

#include <functional>

USING_NS_CC;

namespace {

constexpr float kCoverFade = 1.5f;
const Color3B kCoverTint(177, 177, 177);

void fadeInMasterNow(float duration) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeInMaster(duration);
}

// The grey cover shared by the library and Eden moves: the sound fades out with the picture and
// back in with it, and `enter` switches the map while the screen is covered.
void runCoveredMove(Brambleway* run, const std::function<void()>& enter) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeOutMaster(kCoverFade);
    if (run->player && run->player->collider) run->player->collider->setEnabled(true);
    Sprite* overlay = run->fadeOverlay;
    if (!overlay) return;
    overlay->setColor(kCoverTint);
    overlay->setVisible(true);
    overlay->runAction(Sequence::create(SmoothFadeIn::create(kCoverFade, 0, 255), CallFunc::create(enter),
                                        SmoothFadeOut::create(kCoverFade, 255, 0), Hide::create(), nullptr));
    overlay->runAction(Sequence::create(DelayTime::create(kCoverFade),
                                        CallFunc::create([] { fadeInMasterNow(kCoverFade); }), nullptr));
}

} // namespace

// --- the covered moves -----------------------------------------------------------------------------

void Brambleway::returnToLibrary() {
    runCoveredMove(this, [this] { enterLibraryAtStart(); });
    // The rune board lets go of whatever it showed or asked: the library is a fresh start.
    quietRuneBoard();
    Musicom::clearEnigmas();
}

void Brambleway::teleportToLibrary() {
    // Asked before the cover: a library she cannot stand in keeps her on the pad she rose from.
    GameMap* library = admit(kLibraryMap, {kLibraryRoom, GameMap::Landing::Teleporter, -1, false},
                             "she stays where she stood");
    if (!library) {
        if (player) player->stayAtRefusedDoor(nullptr);
        return;
    }
    holdNextMap(library);
    runCoveredMove(this, [this] { enterLibraryAtTeleporter(); });
    // The rune board lets go of whatever it showed or asked: the library is a fresh start.
    quietRuneBoard();
    Musicom::clearEnigmas();
}

void Brambleway::goToWorld(const std::string& mapName, int roomId) {
    runCoveredMove(this, [this, mapName, roomId] { changeWorld(mapName, roomId); });
    quietRuneBoard();
    Musicom::clearEnigmas();
}

void Brambleway::goToEden() {
    GameMap* eden = admit(kEdenMap, {0, GameMap::Landing::StartPoint, -1, false}, "she goes back to the library");
    if (!eden) {
        returnToLibrary();
        return;
    }
    holdNextMap(eden);
    runCoveredMove(this, [this] { enterEden(); });
}

void Brambleway::goHome() {
    // The journey is over: without a house to come home to, the game goes back to the title.
    GameMap* home = admit(kHomeMap, {0, GameMap::Landing::OpenDoor, -1, false}, "the game goes back to the title");
    if (!home) {
        quitToTitleSoon();
        return;
    }
    holdNextMap(home);
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->fadeOutMaster(2.0f);
    if (!fadeOverlay) return;
    fadeOverlay->setColor(kCoverTint);
    fadeOverlay->setVisible(true);
    fadeOverlay->runAction(Sequence::create(
        SmoothFadeIn::create(2.0f, 0, 255), DelayTime::create(1.0f), CallFunc::create([this] { enterHome(); }),
        CallFunc::create([] { fadeInMasterNow(3.0f); }),
        // She is shown again only by her walk in through the door.
        CallFunc::create([this] {
            if (player && player->sprite) player->sprite->setOpacity(0);
        }),
        SmoothFadeOut::create(2.0f, 255, 0), DelayTime::create(1.0f), Hide::create(), nullptr));
}

// --- the switches --------------------------------------------------------------------------------------------

namespace {

// Her, the companion and the camera on one spot of the room just entered.
void placeHeroineAt(Brambleway* run, const Vec2& at) {
    if (!run->player) return;
    run->player->setObjectPosition(at);
    if (run->companion) run->companion->setObjectPosition(at + Brambleway::kCompanionBeside);
    if (run->camera) run->camera->position = at;
}

// Where a map that lacks the object a journey needs puts her: on the room's start point with its
// arrival, else on the map's start with her control back at once.
void arriveAtRoomStart(Brambleway* run) {
    GameObject* start = run->map && run->map->currentRoom ? run->map->currentRoom->findObjectByName("StartingGame")
                                                          : nullptr;
    std::string why;
    auto* point = dynamic_cast<StartPoint*>(start);
    if (point && run->map->roomStartStands(run->map->currentRoom->roomId, &why)) {
        placeHeroineAt(run, start->getObjectPosition());
        point->playPlayerArrival();
        return;
    }
    if (run->map) run->map->standAtRoomStart();
    if (run->player) run->player->finishDoorArrival();
}

} // namespace

void Brambleway::changeWorld(const std::string& mapName, int roomId) {
    std::string library = kLibraryMap;
    library.resize(library.size() - std::string(".plist").size());
    const bool toLibrary = mapName == library && roomId == kLibraryRoom;
    // Read before anything of this map is left: a world she cannot enter would leave her nowhere.
    GameMap* next = admit(mapName + ".plist", {roomId, GameMap::Landing::StartPoint, -1, false},
                          toLibrary ? "the game goes back to the title" : "she comes back to the library's start");
    if (!next) {
        if (toLibrary) {
            quitToTitleSoon();
        } else {
            changeWorld(library, kLibraryRoom);
        }
        return;
    }
    storeProgress();
    unloadMap();
    loadMap(mapName + ".plist", next);
    if (!map) return;
    if (player && player->body) player->body->gravity = true;
    // At the start point, where her arrival plays.
    if (!landOtherwise({roomId, GameMap::Landing::StartPoint, -1, false})) map->enterRoomAt(roomId, -1);
    restoreProgress();
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { showMapTitle(); }), nullptr));
}

void Brambleway::enterLibraryAtStart() {
    std::string library = kLibraryMap;
    library.resize(library.size() - std::string(".plist").size());
    changeWorld(library, kLibraryRoom);
}

void Brambleway::enterLibraryAtTeleporter() {
    storeProgress();
    // The pad she used, to be linked from the library's pad.
    const std::string fromMap = map ? map->getMapName() : std::string();
    GameRoom* fromRoom = map ? map->currentRoom : nullptr;
    const int fromRoomId = fromRoom ? fromRoom->roomId : -1;
    GameObject* fromPad = fromRoom ? fromRoom->findObjectByName("Teleporter") : nullptr;
    const int fromPadId = fromPad ? fromPad->id : -1;

    GameMap* library = takeNextMap(kLibraryMap, {kLibraryRoom, GameMap::Landing::Teleporter, -1, false},
                                   "she stays where she stood");
    if (!library) {
        if (player) player->stayAtRefusedDoor(nullptr);
        return;
    }
    unloadMap();
    loadMap(kLibraryMap, library);
    if (!map) return;
    if (player && player->body) player->body->gravity = true;
    map->enterRoom(kLibraryRoom);
    if (landOtherwise({kLibraryRoom, GameMap::Landing::Teleporter, -1, false})) {
        restoreProgress();
        runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { showMapTitle(); }), nullptr));
        return;
    }
    auto* pad = dynamic_cast<Teleporter*>(ObjectRegistry::findObjectByName("Teleporter"));
    if (pad) placeHeroineAt(this, pad->getObjectPosition());
    restoreProgress();
    if (!pad || !fromPad) {
        log("%s: %s; she arrives at the room's start", pad ? map->getFileName().c_str() : kLibraryMap,
            pad ? "the room left holds no \"Teleporter\" to link back to" : "room 8 holds no \"Teleporter\"");
        arriveAtRoomStart(this);
    } else {
        pad->activateLink(fromRoomId, fromPadId, fromMap);
    }
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { showMapTitle(); }), nullptr));
}

void Brambleway::enterEden() {
    // Nothing is stored or reloaded: the state stays as the last fight left it.
    GameMap* eden = takeNextMap(kEdenMap, {0, GameMap::Landing::StartPoint, -1, false}, "she goes back to the library");
    if (!eden) {
        enterLibraryAtStart();
        return;
    }
    unloadMap();
    loadMap(kEdenMap, eden);
    if (!map) return;
    if (player && player->body) player->body->gravity = true;
    if (!landOtherwise({0, GameMap::Landing::StartPoint, -1, false})) map->enterRoomAt(0, -1);
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { showMapTitle(); }), nullptr));
}

void Brambleway::enterHome() {
    GameMap* home = takeNextMap(kHomeMap, {0, GameMap::Landing::OpenDoor, -1, false}, "the game goes back to the title");
    if (!home) {
        quitToTitleSoon();
        return;
    }
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->effectsFade = 1.0f;
    if (player) {
        // Frozen where she is: nothing of her last moves may go on into the house.
        if (player->body) {
            player->body->direction.x = 0;
            player->body->velocity.x = 0;
        }
        player->stopAllActions();
        player->stopAnimation();
        player->stop();
        player->controllable = false;
        if (player->triggerCollider) player->triggerCollider->setEnabled(false);
        player->inCutscene = true;
        player->cancelWalkTo();
    }
    unloadMap();
    loadMap(kHomeMap, home);
    if (!map) return;
    if (player && player->body) {
        player->body->gravity = true;
        player->body->setActive(false);
    }
    map->enterRoom(0);

    std::vector<GameObject*> doors = ObjectRegistry::findObjectsByType("DoorOpened");
    auto* door = doors.empty() ? nullptr : dynamic_cast<MapTP*>(doors.front());
    const bool otherwise = landOtherwise({0, GameMap::Landing::OpenDoor, -1, false});
    if (!door || otherwise) {
        if (!door) log("%s: room 0 holds no \"DoorOpened\" door; she arrives at the room's start", kHomeMap);
        if (player && player->body) player->body->setActive(true);
        if (!otherwise) arriveAtRoomStart(this);
        // Shown again once the cover has hidden her, in the next frame: no door walk will.
        runAction(CallFunc::create([this] {
            if (player && player->sprite) player->sprite->setOpacity(255);
        }));
        return;
    }
    placeHeroineAt(this, door->getObjectPosition());
    keepInRoom(map->currentRoom, BackToRoom::create());
    const int doorId = door->id;
    runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this, doorId] {
                                   // Looked up again: the room may have gone in the meantime.
                                   auto* arrival = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(doorId));
                                   if (!player) return;
                                   if (arrival) player->arriveThroughDoor(arrival);
                                   if (player->body) player->body->setActive(true);
                               }),
                               nullptr));
}
