// Every enemy of every built map faces the way its map gives it ("FlipX": west, else east) when its
// room is first shown, through the run: the start of the map as the level selection makes it, and
// each other room as a way in brings her there. The cases are read from the built maps, so an enemy
// added to a map is checked without a line here.
#include "gamerun/GameRunFixture.h"
#include "support/BuiltMaps.h"

#include "actors/NonPlayable.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

struct MapEnemies {
    std::string map;
    // The enemies' ids and whether each is mirrored (faces west), by room.
    std::map<int, std::map<int, bool>> rooms;
    // A door of each room that has one: a way in.
    std::map<int, int> doors;
};
void PrintTo(const MapEnemies& m, std::ostream* os) { *os << m.map; }

std::vector<MapEnemies> enemiesOfTheMaps() {
    const std::vector<std::string> files = builtMapFiles();
    std::vector<MapEnemies> maps;
    for (const std::string& file : files) {
        MapEnemies found{std::filesystem::path(file).stem().string(), {}, {}};
        ValueMap data = FileUtils::getInstance()->getValueMapFromFile(file);
        for (auto& [key, roomValue] : data["Rooms"].asValueMap()) {
            ValueMap& room = roomValue.asValueMap();
            for (auto& [objectKey, objectValue] : room["Objects"].asValueMap()) {
                ValueMap& object = objectValue.asValueMap();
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

class MapFacingRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<MapEnemies> {
protected:
    // What differs in the current room from the map's facings, one line each.
    std::string facingFaults(const std::map<int, bool>& enemies) const {
        std::string faults;
        const GameRoom* room = run->map->currentRoom;
        for (const auto& [id, west] : enemies) {
            const auto at = std::find_if(room->objects.begin(), room->objects.end(),
                                         [id = id](const GameObject* o) { return o->id == id && !o->destroyed; });
            std::string why;
            if (at == room->objects.end()) {
                why = "not made";
            } else {
                auto* enemy = dynamic_cast<NonPlayable*>(*at);
                // The bosses, guardians and other figures filed with the enemies keep facings of their own.
                if (!enemy) continue;
                if (enemy->direction != (west ? -1 : 1) || enemy->flipX != west ||
                    (enemy->sprite && enemy->sprite->isFlippedX() != west))
                    why = std::string("faces ") + (enemy->direction < 0 ? "west" : "east") + ", mirrored " +
                          (enemy->flipX ? "yes" : "no") + "; its map says " + (west ? "west" : "east");
            }
            if (!why.empty())
                faults += "room " + std::to_string(room->roomId) + " object " + std::to_string(id) + ": " + why + "\n";
        }
        return faults;
    }
};

TEST_P(MapFacingRunTest, EachEnemyFacesTheWayItsMapGivesWhenItsRoomIsFirstShown) {
    const MapEnemies& param = GetParam();
    // The map as the level selection starts it, looked at in the frame its first room is entered.
    cocos2d::Scene* scene = Game::createScene(param.map);
    GameRandom::seed(kSeed);
    director()->runWithScene(scene);
    ASSERT_TRUE(stepUntil(
        [&] {
            run = childOf<Brambleway>(gameOf(scene));
            return run && run->map && run->map->currentRoom;
        },
        1200));
    std::set<int> seen;
    std::string faults;
    auto look = [&] {
        const int room = run->map->currentRoom->roomId;
        if (!seen.insert(room).second || !param.rooms.count(room)) return;
        faults += facingFaults(param.rooms.at(room));
    };
    look();
    // Every other room with enemies, by one of its doors, in the frame it is entered.
    for (const auto& [room, enemies] : param.rooms) {
        if (seen.count(room)) continue;
        ASSERT_TRUE(stepUntil([&] { return !run->mapTransition; }, 40 * 60));
        const auto door = param.doors.find(room);
        run->goToMap(param.map, room, door == param.doors.end() ? -1 : door->second);
        ASSERT_TRUE(stepUntil([&] { return run->map->currentRoom->roomId == room; }, 40 * 60))
            << "room " << room << " was never entered";
        look();
    }
    EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(BuiltMaps, MapFacingRunTest, ::testing::ValuesIn(enemiesOfTheMaps()),
                         [](const ::testing::TestParamInfo<MapEnemies>& info) { return info.param.map; });

} // namespace
