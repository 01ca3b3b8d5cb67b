// Every enemy of every built map faces the way its map gives it ("FlipX": west, else east) when its
// room is first shown, through the run: the start of the map as the level selection makes it, and
// each other room as a way in brings her there. The cases are read from the built maps, so an enemy
// added to a map is checked without a line here.
#include "gamerun/EnemyRoomsRun.h"

#include "actors/NonPlayable.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    std::string faults;
    ASSERT_NO_FATAL_FAILURE(
        visitEnemyRooms(param, [&] { faults += facingFaults(param.rooms.at(run->map->currentRoom->roomId)); }));
    EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(BuiltMaps, MapFacingRunTest, ::testing::ValuesIn(enemiesOfTheMaps()),
                         [](const ::testing::TestParamInfo<MapEnemies>& info) { return info.param.map; });

} // namespace
