// Every enemy of every built map faces the way its map gives it ("FlipX": west, else east) when its
// room is first shown, through the run: the start of the map as the level selection makes it, and
// each other room as a way in brings her there. The cases are read from the built maps, so an enemy
// added to a map is checked without a line here: the maps with an enemy that faces a way (the
// bosses, guardians and other figures filed with the enemies keep facings of their own), each naming
// those, every one of which is compared.
#include "gamerun/EnemyRoomsRun.h"

#include "actors/NonPlayable.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

USING_NS_CC;

namespace {

class MapFacingRunTest : public EnemyRoomsRunTest {
protected:
    // What differs in the current room from the map's facings, one line each.
    std::string facingFaults(const std::map<int, bool>& enemies) const {
        std::string faults;
        const GameRoom* room = run->map->currentRoom;
        for (const auto& [id, west] : enemies) {
            const auto at = std::find_if(room->objects.begin(), room->objects.end(),
                                         [id = id](const GameObject* o) { return o->id == id && !o->destroyed; });
            std::string why;
            auto* enemy = at == room->objects.end() ? nullptr : dynamic_cast<NonPlayable*>(*at);
            if (at == room->objects.end())
                why = "not made";
            else if (!enemy)
                why = "faces no way of its own in the run";
            else if (enemy->direction != (west ? -1 : 1) || enemy->flipX != west ||
                     (enemy->sprite && enemy->sprite->isFlippedX() != west))
                why = std::string("faces ") + (enemy->direction < 0 ? "west" : "east") + ", mirrored " +
                      (enemy->flipX ? "yes" : "no") + "; its map says " + (west ? "west" : "east");
            if (!why.empty())
                faults += "room " + std::to_string(room->roomId) + " object " + std::to_string(id) + ": " + why + "\n";
        }
        return faults;
    }
};

TEST_P(MapFacingRunTest, EachEnemyFacesTheWayItsMapGivesWhenItsRoomIsFirstShown) {
    const MapEnemies& param = GetParam();
    std::string faults;
    ASSERT_NO_FATAL_FAILURE(
        visitEnemyRooms(param, [&] { faults += facingFaults(param.rooms.at(run->map->currentRoom->roomId)); }));
    size_t named = 0;
    for (const auto& [room, enemies] : param.rooms)
        named += enemies.size();
    std::printf("%s: the facings of %zu enemies compared\n", param.map.c_str(), named);
    EXPECT_EQ(faults, "");
}

bool facesAWay(GameObject* enemy) {
    return dynamic_cast<NonPlayable*>(enemy) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(BuiltMaps, MapFacingRunTest, ::testing::ValuesIn(enemiesOfTheMaps(facesAWay)),
                         [](const ::testing::TestParamInfo<MapEnemies>& info) { return info.param.map; });

} // namespace
