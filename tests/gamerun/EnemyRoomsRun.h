// The rooms of the built maps that hold enemies, and a run that shows each of them in turn: the
// start of the map as the level selection makes it, then each other room as a way in brings her
// there. The cases are read from the built maps, so an enemy added to a map is checked without a
// line of test.
#pragma once

#include "gamerun/GameRunFixture.h"
#include "support/BuiltMaps.h"

#include "world/GameRoom.h"
#include "world/ObjectFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

struct MapEnemies {
    std::string map;
    // The enemies' ids and whether each is mirrored (faces west), by room.
    std::map<int, std::map<int, bool>> rooms;
    // A door of each room that has one: a way in.
    std::map<int, int> doors;
};
inline void PrintTo(const MapEnemies& m, std::ostream* os) { *os << m.map; }

// Whether an enemy of a map, built from its entry by the game's own factory, is one a test is for.
using EnemyKind = std::function<bool(GameObject* built)>;

// Every built map that places an enemy, with its enemies and a way into each of their rooms. With
// `keep`, only the enemies it keeps and the maps that hold one: what an enemy is (whether it falls,
// whether it faces a way) is known only from what its class builds, so each is built from its map
// entry, asked, and let go of; the tests that start next make their own world. An entry the factory
// builds nothing from is kept, so the run names it.
inline std::vector<MapEnemies> enemiesOfTheMaps(const EnemyKind& keep = nullptr) {
    std::vector<MapEnemies> maps;
    // Built without the sheets and pictures a run loads first, which would cost more than the rest
    // of the test program's start: what a class builds of its body and kind does not wait for them,
    // and the frames it misses are no matter here.
    if (keep) testing::internal::CaptureStderr();
    for (const std::string& file : builtMapFiles()) {
        MapEnemies found{std::filesystem::path(file).stem().string(), {}, {}};
        cocos2d::ValueMap data = cocos2d::FileUtils::getInstance()->getValueMapFromFile(file);
        for (auto& [key, roomValue] : data["Rooms"].asValueMap()) {
            cocos2d::ValueMap& room = roomValue.asValueMap();
            for (auto& [objectKey, objectValue] : room["Objects"].asValueMap()) {
                cocos2d::ValueMap& object = objectValue.asValueMap();
                if (object["Type"].asString() == "MapTP") found.doors.emplace(room["RoomID"].asInt(), object["ID"].asInt());
                if (object["Type"].asString() != "Ennemi") continue;
                if (keep) {
                    cocos2d::ValueMap entry = object;
                    GameObject* built = ObjectFactory::buildObject(nullptr, entry);
                    const bool kept = !built || keep(built);
                    destroyListedObjects();
                    if (!kept) continue;
                }
                const bool west = object.count("FlipX") && object["FlipX"].asBool();
                found.rooms[room["RoomID"].asInt()][object["ID"].asInt()] = west;
            }
        }
        if (!found.rooms.empty()) maps.push_back(found);
    }
    if (keep) {
        testing::internal::GetCapturedStderr();
        cocos2d::Director::getInstance()->reset();
        cocos2d::AutoreleasePool::getInstance()->clear();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::AnimationCache::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
    }
    return maps;
}

class EnemyRoomsRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<MapEnemies> {
protected:
    // The map as the level selection starts it; look() runs in the frame each room of `maps`'s
    // enemies is first entered (the map's first room, then every other by one of its doors).
    void visitEnemyRooms(const MapEnemies& maps, const std::function<void()>& look) {
        cocos2d::Scene* scene = Game::createScene(maps.map);
        GameRandom::seed(kSeed);
        director()->runWithScene(scene);
        ASSERT_TRUE(stepUntil(
            [&] {
                run = childOf<Brambleway>(gameOf(scene));
                return run && run->map && run->map->currentRoom;
            },
            1200));
        std::set<int> seen;
        auto lookOnce = [&] {
            const int room = run->map->currentRoom->roomId;
            if (seen.insert(room).second && maps.rooms.count(room)) look();
        };
        lookOnce();
        for (const auto& [room, enemies] : maps.rooms) {
            if (seen.count(room)) continue;
            ASSERT_TRUE(stepUntil([&] { return !run->mapTransition; }, 40 * 60));
            const auto door = maps.doors.find(room);
            run->goToMap(maps.map, room, door == maps.doors.end() ? -1 : door->second);
            ASSERT_TRUE(stepUntil([&] { return run->map->currentRoom->roomId == room; }, 40 * 60))
                << "room " << room << " was never entered";
            lookOnce();
        }
    }
};
