// A place the physics would not hold her at, through the game's own run: each way into a small
// damaged room (an exit zone far under it, a door inside a block or inside a two-way block over a
// gap, a map whose own start lies in a wall, the library's pad sunk into its floor, the house's open
// door inside its floor) ends, on frames of uneven length, with her standing still on a floor in
// control after at most one catch, in the map and room the way leads to: each room keeps a floor
// to set her on, so none of them ends at the title. A continue at a marker measures her there as it
// sets her there; and the place check and the physics agree place by place.
#include "FixtureRoomRun.h"

#include "core/SaveSlots.h"
#include "physics/RigidBody.h"
#include "ui/StartMenu.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <tuple>

USING_NS_CC;

namespace {

// A run with the test's damaged maps ahead of the resources, and the small room in the forest.
class PlacesRunTest : public FixtureRoomRun {
public:
    bool atTitle() {
        Scene* now = director()->getRunningScene();
        return now && childOf<StartMenu>(now);
    }
    // She stands still on a floor in control (in a last scene, on its floor): on the ground, and a
    // second later where she was (at the same height).
    bool standsStill(bool lastScene) {
        if (!run || !run->map || !run->map->currentRoom || run->fadeOverlay->isVisible()) return false;
        if (!run->player->body->grounded || (!lastScene && !run->player->controllable)) return false;
        const Vec2 at = run->player->getPosition();
        step(60);
        const Vec2 now = run->player->getPosition();
        return run->player->body->grounded && (lastScene ? std::fabs(now.y - at.y) : now.distance(at)) < 1;
    }
    // The times the catch took her out of a room, by its lines in the log.
    static int catchesIn(const std::string& log) {
        int catches = 0;
        for (size_t at = log.find("fell out of room"); at != std::string::npos; at = log.find("fell out of room", at + 1))
            ++catches;
        return catches;
    }
};

class DamagedPlaceRunTest : public PlacesRunTest, public testing::WithParamInterface<int> {
public:
    struct Case {
        const char* name;
        // Writes the damaged maps into `folder` (ahead of the resources); the map to start in.
        std::function<std::string(DamagedPlaceRunTest&)> write;
        // Starts the way in, from a run in the control of the map returned by `write`.
        std::function<void(DamagedPlaceRunTest&)> go;
        // Where she ends: the map and room.
        const char* map;
        int room;
        // The house at the end: its last scene walks her along its floor, out of her hands.
        bool lastScene;
    };
    static const Case kCases[];
};

const DamagedPlaceRunTest::Case DamagedPlaceRunTest::kCases[] = {
    {"ExitZoneFarUnderTheRoom",
     [](DamagedPlaceRunTest& t) {
         return t.forestWithFixtureRoom([](ValueMap& objects) {
             objects.erase("floorMiddle");
             objects["door"] = Value(placed("door_basic", kFixtureDoor, 120, 42));
             ValueMap exit = placed("offscreen_exit", 9010, 120, -3000);
             exit["TriggerArea"] = Value("{{0,0},{48,24}}");
             exit["LinkedRoom"] = Value(0);
             exit["LinkedDoor"] = Value(1);
             objects["exit"] = Value(exit);
         });
     },
     [](DamagedPlaceRunTest& t) { t.throughGladeDoor(); }, "placesforest.plist", kFixtureRoom, false},
    {"DoorInsideABlock",
     [](DamagedPlaceRunTest& t) {
         // Her feet 4 px under the floor's top: nothing lifts her out.
         return t.forestWithFixtureRoom(
             [](ValueMap& objects) { objects["door"] = Value(placed("door_basic", kFixtureDoor, 120, 38)); });
     },
     [](DamagedPlaceRunTest& t) { t.throughGladeDoor(); }, "placesforest.plist", kFixtureRoom, false},
    {"TwoWayBlockOverHerFeet",
     [](DamagedPlaceRunTest& t) {
         return t.forestWithFixtureRoom([](ValueMap& objects) {
             objects.erase("floorMiddle");
             objects["twoway"] = Value(piece(9011, 120, 66, 4, 1, "blocuni"));
             objects["door"] = Value(placed("door_basic", kFixtureDoor, 120, 80));
         });
     },
     [](DamagedPlaceRunTest& t) { t.throughGladeDoor(); }, "placesforest.plist", kFixtureRoom, false},
    {"MapStartInAWallTheWaysPlaceWhole",
     [](DamagedPlaceRunTest& t) {
         // The cave's own start and every start point lie inside its blocks; its door 300 is whole.
         t.damaged("cave", "placescave", [](ValueMap& map) {
             for (auto& room : map["Rooms"].asValueMap()) {
                 std::string wall;
                 for (auto& entry : room.second.asValueMap()["Objects"].asValueMap())
                     if (entry.second.asValueMap()["EditorName"].asString() == "bloc")
                         wall = entry.second.asValueMap()["Position"].asString();
                 for (auto& entry : room.second.asValueMap()["Objects"].asValueMap())
                     if (entry.second.asValueMap()["EditorName"].asString() == "start_game")
                         entry.second.asValueMap()["Position"] = Value(wall);
                 if (room.second.asValueMap()["RoomID"].asInt() == map["Player"].asValueMap()["RoomID"].asInt())
                     map["Player"].asValueMap()["Position"] = Value(wall);
             }
         });
         return t.damaged("forest", "placesforest", [](ValueMap& map) {
             ValueMap* door = objectWith(map, "Room_0", "ID", Value(1));
             (*door)["LinkedMap"] = Value("placescave");
             (*door)["LinkedRoom"] = Value(0);
             (*door)["LinkedDoor"] = Value(300);
         });
     },
     [](DamagedPlaceRunTest& t) { t.throughGladeDoor(); }, "placescave.plist", 0, false},
    {"LibraryPadInsideTheFloor",
     [](DamagedPlaceRunTest& t) {
         t.damaged("biblioin", "biblioin", [](ValueMap& map) {
             (*objectWith(map, "Room_8", "EditorName", Value("teleport")))["Position"] = Value("{300,-10}");
         });
         return std::string("forest");
     },
     [](DamagedPlaceRunTest& t) { t.run->teleportToLibrary(); }, "biblioin.plist", 8, false},
    {"EndHouseDoorInsideTheFloor",
     [](DamagedPlaceRunTest& t) {
         t.damaged("maison2", "maison2", [](ValueMap& map) {
             (*objectWith(map, "Room_0", "EditorName", Value("door_opened")))["Position"] = Value("{66,12}");
         });
         return std::string("forest");
     },
     [](DamagedPlaceRunTest& t) { t.run->goHome(); }, "maison2.plist", 0, true},
};

TEST_P(DamagedPlaceRunTest, EndsStandingInControlWithAtMostOneCatch) {
    const Case& c = kCases[GetParam()];
    const std::string start = c.write(*this);
    run = startZone(start);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(waitForControl());
    step(30);
    const int life = Interface::life;

    testing::internal::CaptureStderr();
    c.go(*this);
    // Twenty seconds of game time at most: the way's cover, the switch, her arrival, and where the
    // place does not hold her, the one catch that ends it (the title ends the wait, to fail at once).
    float time = 0;
    bool over = false;
    while (!over && time < 20) {
        time += stepUneven();
        over = atTitle() || standsStill(c.lastScene);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(over) << "neither at the title nor standing in control after " << time << " s; she is at "
                      << run->player->getPositionX() << "," << run->player->getPositionY() << "\n" << log;
    EXPECT_LE(catchesIn(log), 1) << log;
    ASSERT_FALSE(atTitle()) << "the game went back to the title, though the room has a floor to set her on\n" << log;
    EXPECT_EQ(run->map->getFileName(), c.map) << log;
    EXPECT_EQ(run->map->currentRoom->roomId, c.room);
    EXPECT_GE(Interface::life, life - 1);
    // Two seconds on she still stands there.
    const Vec2 at = run->player->getPosition();
    step(120);
    EXPECT_TRUE(run->player->body->grounded);
    EXPECT_LT(c.lastScene ? std::fabs(run->player->getPositionY() - at.y) : run->player->getPosition().distance(at), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Places, DamagedPlaceRunTest, testing::Range(0, int(std::size(DamagedPlaceRunTest::kCases))),
                         [](const testing::TestParamInfo<int>& info) { return DamagedPlaceRunTest::kCases[info.param].name; });

// --- a continue at a marker: a slot's, the end save's in the library and the death menu's
// respawn, each at a marker whose bottom lies a pixel over its floor, or 5 px under it (a pixel
// over it were it measured as a door is). On frames of uneven length she stands on the marker's
// floor or, refused, at the next place of the chain, never caught ---

class MarkerContinueRunTest : public PlacesRunTest, public testing::WithParamInterface<std::tuple<int, int>> {
public:
    enum class Way { Slot, EndSave, Respawn };
    struct ContinueWay {
        const char* name;
        Way way;
    };
    static constexpr ContinueWay kWays[] = {{"Slot", Way::Slot}, {"EndSave", Way::EndSave}, {"Respawn", Way::Respawn}};
    struct MarkerHeight {
        const char* name;
        float bottomOverFloor;
    };
    static constexpr MarkerHeight kHeights[] = {{"APixelOverItsFloor", 1}, {"FivePixelsIntoItsFloor", -5}};

    // Both marker rooms have their floor's top at y 24; a marker is 48 px tall.
    static constexpr float kFloorTop = 24;
    static std::string markerAt(float x, float bottomOverFloor) {
        return "{" + std::to_string(int(x)) + "," + std::to_string(int(kFloorTop + 24 + bottomOverFloor)) + "}";
    }
    // The continue begun from the title's slot screen: the game scene on the slot, stepped unevenly
    // from its first frame.
    void continueSlot() {
        director()->runWithScene(Game::createScene("continue0"));
        GameRandom::seed(kSeed);
    }
};

TEST_P(MarkerContinueRunTest, StandsOnItsFloorOrGoesOnDownTheChainNeverCaught) {
    const Way way = kWays[std::get<0>(GetParam())].way;
    const float bottom = kHeights[std::get<1>(GetParam())].bottomOverFloor;
    // The marker: in the forest's small room (object 900 at x 180), or the library's end save
    // marker (room 0, object 488 at x 162).
    const bool library = way == Way::EndSave;
    const char* const mapFile = library ? "biblioin.plist" : "placesforest.plist";
    const int markerRoom = library ? 0 : kFixtureRoom;
    const float markerX = library ? 162 : 180;
    if (library) {
        damaged("biblioin", "biblioin", [&](ValueMap& map) {
            (*objectWith(map, "Room_0", "ID", Value(488)))["Position"] = Value(markerAt(markerX, bottom));
        });
    }
    forestWithFixtureRoom(
        [&](ValueMap& objects) {
            objects["marker"] = Value(placed("repop_area", kFixtureDoor, markerX, kFloorTop + 24 + bottom));
        },
        [](ValueMap& map) {
            map["RepopDatas"] = Value(ValueMap{{"RepopMapName", Value("placesforest")},
                                               {"RepopRoomID", Value(kFixtureRoom)},
                                               {"RepopObjectID", Value(kFixtureDoor)}});
        });
    ValueMap slot{{"Entry", Value(ValueMap{{"EntryMap", Value("placesforest")}, {"EntryRoom", Value(kFixtureRoom)},
                                           {"EntryObject", Value(kFixtureDoor)}})},
                  {"Player", Value(ValueMap{{"MaxLife", Value(3)}})}};
    if (library) slot["EndGame"] = Value(ValueMap{{"EndSave", Value(true)}});
    ASSERT_TRUE(writeSaveSlot(0, slot, false));

    if (way == Way::Respawn) {
        run = startZone("placesforest");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(waitForControl());
        step(30);
    }
    testing::internal::CaptureStderr();
    if (way == Way::Respawn) {
        const std::string died = dieAndContinue();
        if (!died.empty()) testing::internal::GetCapturedStderr();
        ASSERT_EQ(died, "");
    } else {
        continueSlot();
    }
    float time = 0;
    bool over = false;
    while (!over && time < 20) {
        time += stepUneven();
        run = Brambleway::current;
        over = atTitle() || standsStill(false);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(over && !atTitle()) << "not standing in control after " << time << " s\n" << log;
    EXPECT_EQ(catchesIn(log), 0) << log;
    const Vec2 at = run->player->getPosition();
    const bool onMarker = run->map->getFileName() == mapFile && run->map->currentRoom->roomId == markerRoom &&
                          std::fabs(at.x - markerX) < 1;
    if (bottom >= 0) {
        // Her feet on the marker's floor, where she was set a pixel over it.
        EXPECT_TRUE(onMarker) << "at " << at.x << "," << at.y << "\n" << log;
        EXPECT_NEAR(GameRoom::heroineBody(at).getMinY(), kFloorTop, 0.01f);
    } else {
        EXPECT_FALSE(onMarker) << "at " << at.x << "," << at.y << "\n" << log;
        // The marker refused once, by the place she would have been set at.
        const std::string place = "the place " + std::to_string(int(markerX)) + "," +
                                  std::to_string(int(kFloorTop + 24 + bottom)) + " in room " + std::to_string(markerRoom);
        EXPECT_NE(log.find(place), std::string::npos) << log;
        EXPECT_EQ(log.find(place), log.rfind(place)) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerContinueRunTest,
                         testing::Combine(testing::Range(0, int(std::size(MarkerContinueRunTest::kWays))),
                                          testing::Range(0, int(std::size(MarkerContinueRunTest::kHeights)))),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(MarkerContinueRunTest::kWays[std::get<0>(info.param)].name) +
                                    MarkerContinueRunTest::kHeights[std::get<1>(info.param)].name;
                         });

// --- the place check and the physics agree: in the library's room 1 and in a small room (a ceiling
// slope touching her head or a pixel over it, or under her over its corner; over pits, an exit
// that leads down, just past her trigger or just reached by it, and one that leads up), she is set
// down still at each place, as a put-back sets her: on frames of uneven length, each place the
// check admits holds her two seconds or takes her on through its exit, and each it refuses does
// not hold her ---

class PlaceTableRunTest : public PlacesRunTest, public testing::WithParamInterface<int> {
public:
    enum class Outcome { Holds, TakenOn, Falls };
    struct Place {
        const char* name;
        bool library; // the library's room 1, else the small room
        Vec2 at;
        Outcome outcome;
    };
    static const Place kPlaces[];

    // The small room for the table: the left floor (x 0 to 96), a pit to 144 with an exit that leads
    // down under it, the right floor to 240 with two ceiling slopes over it, a second pit to 288 with an
    // exit that leads up under it, a far floor to 336 and its wall.
    static void tableRoom(ValueMap& objects) {
        objects.erase("floorMiddle");
        objects.erase("wallRight");
        objects["door"] = Value(placed("door_basic", kFixtureDoor, 60, 42));
        objects["floorFar"] = Value(piece(9020, 312, 12, 4, 2));
        objects["wallFar"] = Value(piece(9021, 342, 120, 1, 20));
        // Rising ceiling slopes of 2 x 2 tiles: the underside of the first comes down to y 50 at x 173,
        // the second's to y 57 at x 203.
        for (const auto& [key, id, x, y] : {std::tuple<const char*, int, float, float>{"ceilingLow", 9022, 185, 62},
                                            std::tuple<const char*, int, float, float>{"ceilingHigh", 9023, 215, 69}}) {
            objects[key] = Value(piece(id, x, y, 2, 2));
            objects[key].asValueMap()["InitialID"] = Value(4);
        }
        for (const auto& [key, id, x, width, out] :
             {std::tuple<const char*, int, float, int, const char*>{"exitDown", 9024, 126, 12, "Down"},
              std::tuple<const char*, int, float, int, const char*>{"exitUp", 9025, 264, 24, "Up"}}) {
            ValueMap exit = placed("offscreen_exit", id, x, -100);
            exit["TriggerArea"] = Value("{{0,0},{" + std::to_string(width) + ",24}}");
            exit["OutDirection"] = Value(out);
            exit["LinkedRoom"] = Value(0);
            exit["LinkedDoor"] = Value(1);
            objects[key] = Value(exit);
        }
    }
};

const PlaceTableRunTest::Place PlaceTableRunTest::kPlaces[] = {
    {"LibraryFeetOnTheFloor", true, Vec2(150, 48.0f), Outcome::Holds},
    {"LibraryFeetAHundredthInTheFloor", true, Vec2(150, 47.99f), Outcome::Falls},
    {"LibraryFeetATenthInTheFloor", true, Vec2(150, 47.9f), Outcome::Falls},
    {"LibraryFeet0_3InTheFloor", true, Vec2(150, 47.7f), Outcome::Falls},
    {"LibraryFeet0_4InTheFloor", true, Vec2(150, 47.6f), Outcome::Falls},
    {"UnderACeilingSlopeTouchingHerHead", false, Vec2(180, 48), Outcome::Falls},
    {"UnderACeilingSlopeAPixelOverHerHead", false, Vec2(210, 48), Outcome::Holds},
    {"OnACeilingSlopeOverItsCorner", false, Vec2(203, 115), Outcome::Falls},
    {"OverAnExitDownJustPastHerTrigger", false, Vec2(114, 100), Outcome::Falls},
    {"OverAnExitDownHerTriggerReaches", false, Vec2(115, 100), Outcome::TakenOn},
    {"OverAnExitUpInTheAir", false, Vec2(264, 100), Outcome::Falls},
};

TEST_P(PlaceTableRunTest, AnAdmittedPlaceHoldsHerOrTakesHerOnARefusedOneDoesNot) {
    const Place& place = kPlaces[GetParam()];
    run = startZone(forestWithFixtureRoom(tableRoom));
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(waitForControl());
    step(30);
    // Into the room by its door: the library's by the big door of room 1.
    if (place.library)
        run->goToMap("biblioin", 1, 31);
    else
        throughGladeDoor();
    const int room = place.library ? 1 : kFixtureRoom;
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == room; }, 900));
    step(30);

    std::string why;
    const bool admitted = run->map->standsAt(room, place.at, &why);
    EXPECT_EQ(admitted, place.outcome != Outcome::Falls) << why;
    const GameRoom::Footing footing = run->map->currentRoom->footing(GameRoom::heroineBody(place.at));

    PlayerObject* heroine = run->player;
    setDownAsAPutBack(place.at);
    testing::internal::CaptureStderr();
    float time = 0;
    while (time < 2)
        time += stepUneven();
    const std::string log = testing::internal::GetCapturedStderr();
    const bool caught = catchesIn(log) > 0;
    const bool left = run->mapTransition || run->map->currentRoom->roomId != room;
    const Vec2 now = heroine->getPosition();
    switch (place.outcome) {
    case Outcome::Holds:
        EXPECT_FALSE(caught || left) << log;
        EXPECT_TRUE(heroine->body->grounded);
        EXPECT_NEAR(now.x, place.at.x, 0.01f);
        EXPECT_NEAR(GameRoom::heroineBody(now).getMinY(), footing.top, 0.01f) << "now at " << now.x << "," << now.y;
        break;
    case Outcome::TakenOn:
        EXPECT_FALSE(caught) << log;
        EXPECT_TRUE(left) << "still at " << now.x << "," << now.y;
        break;
    case Outcome::Falls:
        EXPECT_TRUE(caught) << "now at " << now.x << "," << now.y << "\n" << log;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceTableRunTest, testing::Range(0, int(std::size(PlaceTableRunTest::kPlaces))),
                         [](const testing::TestParamInfo<int>& info) { return PlaceTableRunTest::kPlaces[info.param].name; });

} // namespace
