// The game run's door travel: the covered transition, the room or map switch, and her arrival
// with the companion beside her at the target door.
#include "shell/Brambleway.h"

#include "actors/ArenaLock.h"
#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/SteamManager.h"
#include "effects/LocalizedText.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "events/FallInDarkness.h"
#include "events/Teleporter.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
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

USING_NS_CC;

namespace {

constexpr float kMapFade = 1.5f;
constexpr float kRoomFade = 0.6f;
const Color3B kMapTint(177, 177, 177);

std::string playingMusic() {
    SoundEngine* sound = SoundEngine::getInstance();
    if (!sound || sound->currentMusic < 0 || sound->currentMusic >= AudioStrut::SoundsBGMsCount) return "";
    return musicNames[sound->currentMusic];
}

std::string mapTitle(const ValueMap& titles, const std::string& key) {
    auto found = titles.find(key);
    return found == titles.end() ? std::string() : found->second.asString();
}

// The object named so in the current room whose trigger zone holds the point, or null.
GameObject* zoneAt(GameRoom* room, const char* name, const Vec2& point) {
    GameObject* object = room ? room->findObjectByName(name) : nullptr;
    if (!object || !object->triggerCollider || !object->triggerCollider->getRect().containsPoint(point)) return nullptr;
    return object;
}

} // namespace

void Brambleway::onPlayerTouchedMapTP(Ref* touched) {
    auto* door = dynamic_cast<MapTP*>(touched);
    if (!door) return;
    travel(door->getLinkedMap(), door->linkedRoom, door->linkedDoor, door);
}

bool Brambleway::isOtherMap(const std::string& mapName) const {
    return !mapName.empty() && (!map || mapName + ".plist" != map->getFileName());
}

void Brambleway::goToMap(const std::string& mapName, int roomId, int objectId) {
    travel(mapName, roomId, objectId, nullptr);
}

void Brambleway::travel(const std::string& mapName, int roomId, int objectId, MapTP* door) {
    // One transition at a time: a second door or teleporter during the fade would switch twice.
    if (mapTransition || !fadeOverlay) return;
    const bool otherMap = isOtherMap(mapName);
    // Asked now, while nothing of this map is left yet: a map or room she cannot stand in would
    // leave her in a world without rooms, falling for ever.
    const char* stays = "she stays where she stood";
    const Arrival at{roomId, GameMap::Landing::Object, objectId, false};
    GameMap* next = otherMap ? admit(mapName + ".plist", at, stays)
                    : map    ? admit(map->getFileName(), at, stays, map)
                             : nullptr;
    if (!next) {
        if (player) player->stayAtRefusedDoor(door);
        return;
    }
    if (otherMap) holdNextMap(next);
    mapTransition = true;
    quietRuneBoard();
    Musicom::clearEnigmas();
    SoundEngine* sound = SoundEngine::getInstance();
    const std::string playing = playingMusic();
    bool soundFaded = false;
    Color3B tint(0, 0, 0);
    if (otherMap) {
        if (sound) sound->fadeOutMaster(kMapFade);
        tint = kMapTint;
    } else if (GameRoom* target = map ? map->findRoom(roomId) : nullptr) {
        const std::string next = target->getBackgroundMusic();
        if (next != playing && next != "current") {
            if (sound) sound->fadeOutMaster(kRoomFade);
            soundFaded = true;
        }
    }
    const float fade = otherMap ? kMapFade : kRoomFade;

    fadeOverlay->setColor(tint);
    fadeOverlay->setVisible(true);
    fadeOverlay->runAction(Sequence::create(SmoothFadeIn::create(fade, 0, 255), CallFunc::create([this, mapName, roomId, objectId] {
                                                changeMap(mapName, roomId, objectId);
                                            }),
                                            SmoothFadeOut::create(fade, 255, 0), Hide::create(),
                                            CallFunc::create([this] {
                                                fadeOverlay->setColor(Color3B(0, 0, 0));
                                                mapTransition = false;
                                            }),
                                            nullptr));
    if (otherMap || soundFaded)
        fadeOverlay->runAction(Sequence::create(DelayTime::create(fade), CallFunc::create([fade] {
                                                    if (SoundEngine* engine = SoundEngine::getInstance())
                                                        engine->fadeInMaster(fade);
                                                }),
                                                nullptr));
    if (otherMap && map) {
        // Looked up now, while the old map is still loaded. A text file without titles shows none.
        std::string key = map->getMapName();
        if (key.size() >= 6) key.resize(key.size() - 6);
        const ValueMap titles = localizedSection("MapsName");
        if (mapTitle(titles, key) != mapTitle(titles, mapName))
            runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { showMapTitle(); }), nullptr));
    }
}

void Brambleway::holdNextMap(GameMap* next) {
    if (next == nextMap) return;
    if (nextMap) nextMap->release();
    nextMap = next;
    if (nextMap) nextMap->retain();
    // The reading made this frame long; the fade starts from its beginning all the same.
    Director::getInstance()->setNextDeltaTimeZero(true);
}

GameMap* Brambleway::takeNextMap(const std::string& mapFile, const Arrival& at, const char* otherwise) {
    GameMap* next = nextMap;
    nextMap = nullptr;
    if (next && next->getFileName() == mapFile) {
        // Alive to the end of the frame, by when the run holds it as a child.
        next->autorelease();
        return next;
    }
    if (next) next->release();
    return admit(mapFile, at, otherwise);
}

void Brambleway::changeMap(const std::string& mapName, int roomId, int objectId) {
    storeProgress();
    PhysicEngine::clearContacts();
    Director::getInstance()->setNextDeltaTimeZero(true);

    if (SteamManager* steam = SteamManager::getInstance()) {
        if (mapName.find("catacombs") != std::string::npos && roomId == 52) steam->setAchievement("ACH_CATACOMBS");
        if (mapName.find("starroad") != std::string::npos && roomId == 5) steam->setAchievement("ACH_STARROAD");
    }

    if (isOtherMap(mapName)) {
        // The map read when the travel began; a switch asked for without one reads it now.
        GameMap* next = takeNextMap(mapName + ".plist", {roomId, GameMap::Landing::Object, objectId, false},
                                    "she stays where she stood");
        if (!next) {
            if (player) player->stayAtRefusedDoor(nullptr);
            return;
        }
        unloadMap();
        loadMap(mapName + ".plist", next);
    }
    if (!map || !player) return;

    if (player->body) {
        player->body->grounded = false;
        player->body->platform = nullptr;
    }
    map->enterRoom(roomId);
    player->stop();
    player->controllable = false;

    auto* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(objectId));
    GameRoom* room = map->currentRoom;
    // Where the gate measured her on the door: the same measure sets her there.
    Vec2 onDoor;
    if (landOtherwise({roomId, GameMap::Landing::Object, objectId, false})) {
        restoreProgress();
        if (player->sprite) player->sprite->setOpacity(255);
    } else if (door && GameMap::landingOn(door->data, &onDoor, player->objectSize.height)) {
        if (player->body) player->body->setActive(door->needsAction != 1);
        player->setObjectPosition(onDoor);
        if (companion) companion->setObjectPosition(player->getPosition() + kCompanionBeside);
        if (camera) camera->position = player->getPosition();
        door->setOpened(true);

        if (auto* fall = dynamic_cast<FallInDarkness*>(zoneAt(room, "FallInDarkness", player->getPosition()))) {
            player->arriveThroughDoor(door);
            fall->startFall();
        } else {
            // Looked up again on arrival: the door may be gone if the room went in the meantime.
            runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, objectId] {
                                           auto* arrival = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(objectId));
                                           if (arrival && player) player->arriveThroughDoor(arrival);
                                       }),
                                       nullptr));
        }
        restoreProgress();
        if (auto* arena = dynamic_cast<ArenaLock*>(zoneAt(room, "KillEnnemiesEvent", player->getPosition())))
            arena->start();
        GameObject* start = room ? room->findObjectByName("StartingGame") : nullptr;
        if (start && start->id != objectId)
            if (auto* point = dynamic_cast<StartPoint*>(start)) point->setArrived();
    } else {
        log("door travel: no door %d in room %d of %s; arriving by teleporter or start point", objectId, roomId,
            map->getFileName().c_str());
        restoreProgress();
        if (player->sprite) player->sprite->setOpacity(255);
        auto* teleporter = dynamic_cast<Teleporter*>(room ? room->findObjectByName("Teleporter") : nullptr);
        GameObject* start = room ? room->findObjectByName("StartingGame") : nullptr;
        auto* point = dynamic_cast<StartPoint*>(start);
        std::string why;
        const bool pointStands = point && map->roomStartStands(roomId, &why);
        if (teleporter && teleporter->id == objectId) {
            teleporter->startTeleport();
        } else if (pointStands && point->hasArrived()) {
            // Its drop does not play twice, and she would hang where the last room left her: she
            // stands under it in control.
            map->standUnderStart(start);
            player->finishDoorArrival();
        } else if (pointStands) {
            point->playPlayerArrival();
        } else {
            // Nothing here would give her control back: she stands at the room's start or the
            // map's start (where the gate found room for her), else where the room put her, in
            // control.
            map->standAtRoomStart();
            player->finishDoorArrival();
        }
    }
    Musicom::cancelEnigma();
    // Words the old room's objects asked for again while the screen was covered are not the new
    // room's: its own objects register theirs as she comes near.
    Musicom::clearEnigmas();
    Director::getInstance()->setNextDeltaTimeZero(true);
}
