// The first room of each zone is where a player learns it: walked from the zone's start to its far
// door as a player walks a room she does not know yet (jumping where a step stops her, swinging her
// sword at an enemy in her way), it costs her a heart at most, and she reaches the door; she then
// waits there as long as a player reads the next room's name, and nothing that she walked past
// comes to the door after her. Every enemy's moves are drawn: each seed plays another room.
#include "WalkingRunTest.h"

#include "ui/LevelSelection.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

USING_NS_CC;

namespace {

class FirstRoomWalkRunTest : public WalkingRunTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The room's door furthest from where she starts, sideways; null when the room has none open.
    MapTP* farDoor() const {
        MapTP* far = nullptr;
        const float x = run->player->getPositionX();
        for (GameObject* o : run->map->currentRoom->findObjectsByType("MapTP")) {
            auto* door = dynamic_cast<MapTP*>(o);
            if (!door || door->locked || door->linkedRoom < 0) continue;
            if (!far || std::fabs(door->getPositionX() - x) > std::fabs(far->getPositionX() - x)) far = door;
        }
        return far;
    }
};

TEST_P(FirstRoomWalkRunTest, SheWalksToTheFarDoorLosingAHeartAtMost) {
    // A blow costs a half heart or more; one heart leaves room for a single mistimed swing.
    constexpr int kMostLifeLost = 2;
    std::ostringstream costs;
    bool hurtTooMuch = false;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        if (run) forgetTheRun();
        run = startZone(GetParam());
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 40 * 60));
        step(30);
        MapTP* door = farDoor();
        ASSERT_NE(door, nullptr) << "no door out of the first room";
        const int room = run->map->currentRoom->roomId;
        const int life = Interface::life;
        GameRandom::seed(seed);
        PlayerObject* her = run->player;
        const int direction = door->getPositionX() > her->getPositionX() ? 1 : -1;
        const bool reached =
            walkUntil(direction, [&] { return her->touchedDoor == door && her->body->grounded; }, 40 * 60);
        const int onTheWay = life - Interface::life;
        // Waiting at the door, she turns to face the room she walked through.
        if (reached) {
            press(direction > 0 ? Key::LeftArrow : Key::RightArrow, 1);
            stepUntil([&] { return her->dying; }, 10 * 60);
        }
        const int lost = life - Interface::life;
        costs << " seed " << seed << ": " << onTheWay << " on the way, " << lost - onTheWay << " at the door"
              << (her->dying ? " (fell)" : "") << ";";
        EXPECT_TRUE(reached) << "seed " << seed << ": stopped in room " << run->map->currentRoom->roomId << " at "
                             << her->getPositionX() << "," << her->getPositionY() << " short of door " << door->id
                             << " at " << door->getPositionX() << " (room " << room << ")";
        hurtTooMuch = hurtTooMuch || lost > kMostLifeLost || her->dying;
    }
    EXPECT_FALSE(hurtTooMuch) << "half hearts lost, of " << Interface::heartContainers * 2 << ":" << costs.str();
    std::printf("%s:%s\n", GetParam().c_str(), costs.str().c_str());
}

// The glade's two blobs keep to their places up on the high ledge while she stands about below
// them, whatever they draw: the one in the pen between its posts at the ledge's east end, the one at
// the rope's top between the ledge's west post and the pen's (a hop drifting towards her once dropped
// it off the ledge's end, and from the floor's pen, once its home, a blob got out).
TEST_F(FirstRoomWalkRunTest, TheGladeBlobsKeepToThePenAndTheLedge) {
    constexpr float kPenWest = 624, kPenEast = 684, kLedgeWest = 504, kLedgeEast = 612, kLedgeTop = 168;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        if (run) forgetTheRun();
        run = startZone("forest");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 40 * 60));
        GameRandom::seed(seed);
        GameObject* pen = ObjectRegistry::findObjectById(16);
        GameObject* ledge = ObjectRegistry::findObjectById(17);
        ASSERT_NE(pen, nullptr);
        ASSERT_NE(ledge, nullptr);
        const int life = Interface::life;
        // Short of the ledge, under it, under the pen and past it.
        for (float x : {440.0f, 500.0f, 580.0f, 650.0f, 700.0f, 760.0f}) {
            run->player->setObjectPosition(Vec2(x, 80));
            for (int frame = 0; frame < 8 * 60; ++frame) {
                step();
                ASSERT_GT(pen->getPositionX(), kPenWest) << "seed " << seed << ", she at " << x;
                ASSERT_LT(pen->getPositionX(), kPenEast) << "seed " << seed << ", she at " << x;
                ASSERT_GT(ledge->getPositionX(), kLedgeWest) << "seed " << seed << ", she at " << x;
                ASSERT_LT(ledge->getPositionX(), kLedgeEast) << "seed " << seed << ", she at " << x;
                ASSERT_GT(pen->getPositionY(), kLedgeTop) << "seed " << seed << ", she at " << x;
                ASSERT_GT(ledge->getPositionY(), kLedgeTop) << "seed " << seed << ", she at " << x;
                // Their blows are not what is watched here: she stays, unmoved, to see where they go.
                Interface::life = life;
                run->player->hurt = false;
            }
        }
    }
}

// The swamp's acid frog keeps to its shelf above the first room's floor, whatever it draws, while
// she stands about below it and at the far door: down on the floor it once hopped after her all
// the way to that door's arrival.
TEST_F(FirstRoomWalkRunTest, TheSwampFrogKeepsToItsShelf) {
    constexpr float kShelfTop = 110;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        if (run) forgetTheRun();
        run = startZone("swamp");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 40 * 60));
        GameRandom::seed(seed);
        GameObject* frog = ObjectRegistry::findObjectById(22);
        ASSERT_NE(frog, nullptr);
        const int life = Interface::life;
        for (float x : {330.0f, 400.0f, 480.0f, 560.0f, 720.0f}) {
            run->player->setObjectPosition(Vec2(x, 40));
            for (int frame = 0; frame < 8 * 60; ++frame) {
                step();
                ASSERT_GT(frog->getPositionY(), kShelfTop) << "seed " << seed << ", she at " << x;
                Interface::life = life;
                run->player->hurt = false;
            }
        }
    }
}

// Every zone of the level selection whose first room has a door out.
const std::vector<std::string> kWalked = {"waterpalace", "forestcave", "biblioin",  "nutcity",  "jardin",
                                          "cave",        "eggs",       "tutocave",  "icepalace", "darkpalace",
                                          "catacombs",   "starroad",   "snow",      "snowcave",  "volcano",
                                          "earthpalace", "forest",     "cimetiere", "swamp",     "swampcave"};

std::string zoneName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(EveryZone, FirstRoomWalkRunTest, ::testing::ValuesIn(kWalked), zoneName);

// A zone added to the level selection is walked too: one left out has, in its map, no door out of
// the room it starts in (the quick test's single room).
TEST(FirstRoomWalkZones, EveryZoneOfTheLevelSelectionWithADoorOutIsListed) {
    std::vector<std::string> listed = kWalked;
    std::sort(listed.begin(), listed.end());
    const std::vector<std::string> zones = LevelSelection::zoneNameList();
    for (const std::string& zone : listed)
        EXPECT_NE(std::find(zones.begin(), zones.end(), zone), zones.end()) << zone << " is no zone of the selection";
    for (const std::string& zone : zones) {
        if (std::binary_search(listed.begin(), listed.end(), zone)) continue;
        ValueMap map = FileUtils::getInstance()->getValueMapFromFile("Resources/Maps/" + zone + ".plist");
        ASSERT_FALSE(map.empty()) << zone;
        const int first = map["Player"].asValueMap()["RoomID"].asInt();
        bool found = false;
        for (auto& [key, room] : map["Rooms"].asValueMap()) {
            if (room.asValueMap()["RoomID"].asInt() != first) continue;
            found = true;
            for (auto& [objectKey, object] : room.asValueMap()["Objects"].asValueMap()) {
                ValueMap& data = object.asValueMap();
                EXPECT_FALSE(data["Type"].asString() == "MapTP" && data.count("LinkedRoom") &&
                             data["LinkedRoom"].asInt() >= 0)
                    << zone << " is not walked, and its first room has door " << data["ID"].asInt();
            }
        }
        EXPECT_TRUE(found) << zone << " has no room " << first << " to start in";
    }
}

} // namespace
