// A place the physics would not hold her at, through the game's own run: each way into a small
// damaged room (an exit zone far under it, a door inside a block or inside a two-way block over a
// gap, a map whose own start lies in a wall, the library's pad sunk into its floor, the house's open
// door inside its floor) ends, on frames of uneven length, with her standing still on a floor in
// control after at most one catch, or at the title when nothing is left.
#include "GameRunFixture.h"

#include "physics/RigidBody.h"
#include "support/TempFolder.h"
#include "ui/StartMenu.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>

USING_NS_CC;

namespace {

// A level piece of whole tiles centred on (x, y); `kind` its editor kind ("bloc" or "blocuni").
ValueMap piece(int id, float x, float y, int tilesWide, int tilesHigh, const char* kind = "bloc") {
    return ValueMap{{"Type", Value("Editable")},
                    {"EditorName", Value(kind)},
                    {"BlocType", Value(kind)},
                    {"InitialID", Value(1)},
                    {"Deco", Value(false)},
                    {"ID", Value(id)},
                    {"Position", Value("{" + std::to_string(x) + "," + std::to_string(y) + "}")},
                    {"TiledSize", Value("{" + std::to_string(tilesWide) + "," + std::to_string(tilesHigh) + "}")}};
}

ValueMap placed(const char* editorName, int id, float x, float y) {
    return ValueMap{{"Type", Value("MapTP")}, {"EditorName", Value(editorName)}, {"ID", Value(id)},
                    {"Position", Value("{" + std::to_string(x) + "," + std::to_string(y) + "}")},
                    {"LinkedRoom", Value(-1)}, {"LinkedDoor", Value(-1)}, {"LinkedMap", Value("")}};
}

ValueMap& objectsOfRoom(ValueMap& map, const std::string& room) {
    return map["Rooms"].asValueMap()[room].asValueMap()["Objects"].asValueMap();
}

ValueMap* objectWith(ValueMap& map, const std::string& room, const char* key, const Value& value) {
    for (auto& entry : objectsOfRoom(map, room))
        if (entry.second.asValueMap()[key] == value) return &entry.second.asValueMap();
    return nullptr;
}

constexpr int kFixtureRoom = 9;
constexpr int kFixtureDoor = 900;

// The forest's glade door leads to a small room of its own: a floor from x 0 to 240 (top at y 24)
// with walls, a start point over its left half, and the door `damage` places.
void fixtureRoomInForest(ValueMap& forest, const std::function<void(ValueMap& objects)>& damage) {
    ValueMap objects{{"floorLeft", Value(piece(9001, 48, 12, 8, 2))},
                     {"floorRight", Value(piece(9002, 192, 12, 8, 2))},
                     {"floorMiddle", Value(piece(9003, 120, 12, 4, 2))},
                     {"wallLeft", Value(piece(9004, 6, 120, 1, 20))},
                     {"wallRight", Value(piece(9005, 234, 120, 1, 20))},
                     {"start", Value(placed("start_game", 9006, 48, 110))}};
    damage(objects);
    forest["Rooms"].asValueMap()["Room_" + std::to_string(kFixtureRoom)] =
        Value(ValueMap{{"RoomID", Value(kFixtureRoom)}, {"Objects", Value(objects)}});
    ValueMap* door = objectWith(forest, "Room_0", "ID", Value(1));
    ASSERT_NE(door, nullptr);
    (*door)["LinkedMap"] = Value("");
    (*door)["LinkedRoom"] = Value(kFixtureRoom);
    (*door)["LinkedDoor"] = Value(kFixtureDoor);
}

class DamagedPlaceRunTest : public KeyboardRunTest, public testing::WithParamInterface<int> {
public:
    struct Case {
        const char* name;
        // Writes the damaged maps into `folder` (ahead of the resources); the map to start in.
        std::function<std::string(DamagedPlaceRunTest&)> write;
        // Starts the way in, from a run in the control of the map returned by `write`.
        std::function<void(DamagedPlaceRunTest&)> go;
        // Where she ends when she is not at the title: the map and room.
        const char* map;
        int room;
        // The house at the end: its last scene walks her along its floor, out of her hands.
        bool lastScene;
    };
    static const Case kCases[];

    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->addSearchPath(folder.path(), true);
    }
    std::string damaged(const std::string& name, const std::string& as, const std::function<void(ValueMap&)>& damage) {
        ValueMap map = FileUtils::getInstance()->getValueMapFromFile(name + ".plist");
        EXPECT_FALSE(map.empty()) << name;
        damage(map);
        EXPECT_TRUE(FileUtils::getInstance()->writeToFile(map, folder.path() + as + ".plist"));
        FileUtils::getInstance()->purgeCachedEntries();
        return as;
    }
    std::string forestWithFixtureRoom(const std::function<void(ValueMap& objects)>& damage) {
        return damaged("forest", "placesforest", [&](ValueMap& map) { fixtureRoomInForest(map, damage); });
    }
    void throughGladeDoor() { run->onPlayerTouchedMapTP(ObjectRegistry::findObjectById(1)); }

    bool atTitle() {
        Scene* now = director()->getRunningScene();
        return now && childOf<StartMenu>(now);
    }
    float stepUneven() {
        static const float kLengths[] = {1.0f / 60, 1.0f / 24, 1.0f / 90, 1.0f / 45, 1.0f / 30, 0.07f};
        const float dt = kLengths[unevenFrame++ % std::size(kLengths)];
        director()->mainLoop(dt);
        return dt;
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

    TempFolder folder;
    size_t unevenFrame = 0;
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

TEST_P(DamagedPlaceRunTest, EndsStandingInControlWithAtMostOneCatchOrAtTheTitle) {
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
    // place does not hold her, the one catch that ends it.
    float time = 0;
    bool over = false;
    while (!over && time < 20) {
        time += stepUneven();
        over = atTitle() || standsStill(c.lastScene);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(over) << "neither at the title nor standing in control after " << time << " s; she is at "
                      << run->player->getPositionX() << "," << run->player->getPositionY() << "\n" << log;
    int catches = 0;
    for (size_t at = log.find("fell out of room"); at != std::string::npos; at = log.find("fell out of room", at + 1))
        ++catches;
    EXPECT_LE(catches, 1) << log;
    if (atTitle()) return;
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

} // namespace
