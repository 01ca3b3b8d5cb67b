// The rooms of the built maps that hold enemies, and a run that shows each of them in turn: the
// start of the map as the level selection makes it, then each other room as a way in brings her
// there. The cases are read from the built maps, so an enemy added to a map is checked without a
// line of test.
#pragma once

#include "gamerun/GameRunFixture.h"
#include "support/BuiltMaps.h"

#include "world/GameRoom.h"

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

// Every built map that places an enemy, with its enemies and a way into each of their rooms.
inline std::vector<MapEnemies> enemiesOfTheMaps() {
    std::vector<MapEnemies> maps;
    for (const std::string& file : builtMapFiles()) {
        MapEnemies found{std::filesystem::path(file).stem().string(), {}, {}};
        cocos2d::ValueMap data = cocos2d::FileUtils::getInstance()->getValueMapFromFile(file);
        for (auto& [key, roomValue] : data["Rooms"].asValueMap()) {
            cocos2d::ValueMap& room = roomValue.asValueMap();
            for (auto& [objectKey, objectValue] : room["Objects"].asValueMap()) {
                cocos2d::ValueMap& object = objectValue.asValueMap();
                if (object["Type"].asString() == "MapTP") found.doors.emplace(room["RoomID"].asInt(), object["ID"].asInt());
                if (object["Type"].asString() != "Ennemi") continue;
                const bool west = object.count("FlipX") && object["FlipX"].asBool();
                found.rooms[room["RoomID"].asInt()][object["ID"].asInt()] = west;
            }
        }
        if (!found.rooms.empty()) maps.push_back(found);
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
