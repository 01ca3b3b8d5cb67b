// Places she cannot be brought to, in real runs started from damaged copies of the demo maps and
// slots: a door or a passage to a map that does not exist or lacks the door's room, or to a room its
// own map lacks, leaves her in her room, in control; a respawn to such a map brings her back at her
// own respawn point in the map she fell in, or at the room's start when she has none there; a
// continue whose place is gone starts at the room's start point or the map's start; a book's world
// she cannot enter brings her back to the library's start; a run whose first map has no room to
// start in goes back to the title; a place out of its room or over no floor is passed over for the
// room's start or the map's start; a fall out of a room ends as a fall into a pit, put back only
// where she can stand and not where she was just set down without standing (for the room's visit,
// and no longer than she lives), or, in a last scene's room, ends the scene; a save never names a
// respawn point she cannot enter. Each says so in one log line.
#include "GameRunFixture.h"

#include "core/SaveSlots.h"
#include "enemies/AcidBlob.h"
#include "physics/RigidBody.h"
#include "support/TempFolder.h"
#include "ui/Interface.h"
#include "ui/StartMenu.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cmath>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <tuple>

USING_NS_CC;

namespace {

// Where the glade's start point (forest.map, object 13) stands her: the room's start and, as the
// map's own start lies on the same floor, where a fall-back to either puts her.
float gladeStartX() {
    GameObject* start = ObjectRegistry::findObjectById(13);
    return start ? start->getPositionX() : -1.0f;
}

class UnenterableMapRunTest : public KeyboardRunTest {
public:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->addSearchPath(folder.path());
    }

    // A copy of a demo map, damaged, under its own name in the test's folder; the name to start.
    std::string damagedMap(const std::string& name, const std::function<void(ValueMap&)>& damage) {
        ValueMap map = FileUtils::getInstance()->getValueMapFromFile(name + ".plist");
        damage(map);
        EXPECT_TRUE(FileUtils::getInstance()->writeToFile(map, folder.path() + "damaged" + name + ".plist"));
        return "damaged" + name;
    }
    std::string damagedForest(const std::function<void(ValueMap&)>& damage) { return damagedMap("forest", damage); }

    // She stands still on a floor, in control: a second later she is where she was.
    ::testing::AssertionResult standsOnAFloor() {
        if (!waitForControl()) return ::testing::AssertionFailure() << "she never gets control";
        step(90);
        const Vec2 at = run->player->getPosition();
        step(60);
        if (!run->player->body->grounded || run->player->getPosition().distance(at) > 1)
            return ::testing::AssertionFailure() << "not on a floor: from " << at.x << "," << at.y << " to "
                                                 << run->player->getPositionX() << "," << run->player->getPositionY();
        return ::testing::AssertionSuccess();
    }

    // Starts the damaged forest from the level selection; she is in control on the glade's floor.
    void startIn(const std::string& name) {
        run = startZone(name);
        ASSERT_NE(run, nullptr);
        // The glade's blobs are held still: their touch or their acid would push her about.
        for (GameObject* blob : ObjectRegistry::findObjectsByType("AcidBlob"))
            static_cast<AcidBlob*>(blob)->aiFrozen = true;
        ASSERT_TRUE(waitForControl());
        step(30);
        ASSERT_TRUE(settled());
    }
    int roomNow() const { return run->map && run->map->currentRoom ? run->map->currentRoom->roomId : -1; }
    // Through the house's shaft door (room 2, door 12): the fall takes her at once.
    void intoTheShaft() {
        run->goToMap("", 2, 12);
        ASSERT_TRUE(stepUntil([&] { return !run->mapTransition; }, 300));
        ASSERT_EQ(roomNow(), 2);
        ASSERT_FALSE(run->player->controllable) << "the fall holds her";
    }

    // Lines of the captured log that hold `text`.
    static int linesWith(const std::string& log, const std::string& text) {
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
    // The refusal lines of the captured log ("<map> cannot be entered at room <r> (...)") name each
    // room they are about, and each place ("the place <x>,<y> in room <r>") once in all of them.
    static ::testing::AssertionResult eachPlaceNamedOnce(const std::string& log) {
        std::set<std::string> named;
        std::string faults;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            const size_t refused = line.find(" cannot be entered at ");
            if (refused == std::string::npos) continue;
            const std::string map = line.substr(0, refused);
            if (line.find("at room -1") != std::string::npos) faults += "\n  in no room: " + line;
            for (size_t at = line.find("the place "); at != std::string::npos; at = line.find("the place ", at + 1)) {
                const size_t point = at + 10, in = line.find(' ', point);
                std::string place = line.substr(point, in - point);
                if (in != std::string::npos && line.compare(in, 9, " in room ") == 0)
                    place += line.substr(in, line.find_first_not_of("-0123456789", in + 9) - in);
                else
                    faults += "\n  a place without its room: " + line;
                if (!named.insert(map + ": " + place).second) faults += "\n  " + place + " named again: " + line;
            }
        }
        if (faults.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << faults;
    }

    TempFolder folder;
};

std::string caseName(const char* name) {
    std::string out;
    bool upper = true;
    for (const char* c = name; *c; ++c) {
        if (*c == ' ' || *c == '\'') {
            upper = true;
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return out;
}

// --- the way out: Up at a door, Up at a door whose map lacks its room, on foot through a passage ---

constexpr float kPassageX = 140;

struct WayOut {
    const char* name;
    std::function<void(ValueMap&)> damage;
    bool onFoot;
};

ValueMap& gladeDoor(ValueMap& map) {
    for (auto& entry : map["Rooms"].asValueMap()["Room_0"].asValueMap()["Objects"].asValueMap())
        if (entry.second.asValueMap()["ID"].asInt() == 1) return entry.second.asValueMap();
    ADD_FAILURE() << "no door 1 in the glade";
    static ValueMap none;
    return none;
}

const WayOut kWaysOut[] = {
    {"a door to a map that does not exist", [](ValueMap& map) { gladeDoor(map)["LinkedMap"] = Value("nowhere"); },
     false},
    {"a door to a map without the door's room",
     [](ValueMap& map) {
         gladeDoor(map)["LinkedMap"] = Value("forestcave");
         gladeDoor(map)["LinkedRoom"] = Value(99);
     },
     false},
    {"a door to a room its own map lacks", [](ValueMap& map) { gladeDoor(map)["LinkedRoom"] = Value(9999); }, false},
    {"a passage to a map that does not exist",
     [](ValueMap& map) {
         map["Rooms"].asValueMap()["Room_0"].asValueMap()["Objects"].asValueMap()["Object_500"] = Value(ValueMap{
             {"Type", Value("MapTP")},
             {"EditorName", Value("offscreen_exit")},
             {"ID", Value(500)},
             {"LinkedMap", Value("nowhere")},
             {"LinkedRoom", Value(0)},
             {"LinkedDoor", Value(1)},
             {"TriggerArea", Value("{{0,0},{12,48}}")},
             {"OutDirection", Value("Right")},
             {"Position", Value("{" + std::to_string(int(kPassageX)) + ",78}")}});
     },
     true},
};

class WayToNowhereTest : public UnenterableMapRunTest, public testing::WithParamInterface<WayOut> {};

// She is still in the glade, seen and in control; a passage does not take her again while she
// stands in it, and she walks on.
TEST_P(WayToNowhereTest, LeavesHerInHerRoomInControl) {
    startIn(damagedForest(GetParam().damage));
    PlayerObject* heroine = run->player;
    GameMap* glade = run->map;

    testing::internal::CaptureStderr();
    if (GetParam().onFoot) {
        hold(Key::RightArrow);
        const bool past = stepUntil([&] { return heroine->getPosition().x > kPassageX + 40; }, 600);
        release(Key::RightArrow);
        EXPECT_TRUE(past) << "stuck at " << heroine->getPosition().x;
    } else {
        MapTP* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(1));
        ASSERT_NE(door, nullptr);
        heroine->setObjectPosition(Vec2(door->getPosition().x + 4, heroine->getPosition().y));
        heroine->syncPosition();
        step(10);
        ASSERT_EQ(heroine->touchedDoor, door);
        press(Key::UpArrow, 2);
        ASSERT_TRUE(stepUntil([&] { return heroine->getRefusedDoor() == door; }, 600));
        step(60);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesWith(log, "cannot be entered"), 1) << log;

    EXPECT_EQ(run->map, glade);
    EXPECT_EQ(roomNow(), 0);
    EXPECT_TRUE(settled());
    EXPECT_EQ(heroine->sprite->getOpacity(), 255);
    EXPECT_FALSE(run->fadeOverlay->isVisible());
    // She can still move.
    const float x = heroine->getPosition().x;
    hold(Key::LeftArrow);
    step(30);
    release(Key::LeftArrow);
    EXPECT_LT(heroine->getPosition().x, x - 10);
}

INSTANTIATE_TEST_SUITE_P(DamagedForest, WayToNowhereTest, testing::ValuesIn(kWaysOut),
                         [](const testing::TestParamInfo<WayOut>& info) { return caseName(info.param.name); });

// --- the respawn: a continue whose respawn map she cannot enter does what it does in a map without a
// respawn point: she comes back at her own respawn point, in the map she fell in, which stays loaded ---

struct RespawnTo {
    const char* name;
    const char* map;
    int room;
};

const RespawnTo kRespawns[] = {
    {"a respawn map that does not exist", "nowhere", 0},
    {"a respawn map without its room", "forestcave", 99},
};

class RespawnToNowhereTest : public UnenterableMapRunTest, public testing::WithParamInterface<RespawnTo> {};

TEST_P(RespawnToNowhereTest, BringsHerBackAtHerOwnRespawnPoint) {
    const RespawnTo& to = GetParam();
    startIn(damagedForest([&](ValueMap& map) {
        ValueMap& repop = map["RepopDatas"].asValueMap();
        repop["RepopMapName"] = Value(to.map);
        repop["RepopRoomID"] = Value(to.room);
    }));
    PlayerObject* heroine = run->player;
    GameMap* glade = run->map;
    const Vec2 own = heroine->getPosition();
    heroine->setRespawnAnchor(nullptr);
    heroine->setRespawnPoint(own);
    heroine->setObjectPosition(own + Vec2(120, 40));
    heroine->syncPosition();
    // Dead, she holds no ground of her own until she is brought back.
    heroine->lockControls();

    testing::internal::CaptureStderr();
    run->continueAfterDeath();
    const bool back = stepUntil([&] { return settled() && !run->fadeOverlay->isVisible(); }, 600);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(back);
    EXPECT_EQ(linesWith(log, "cannot be entered"), 1) << log;

    EXPECT_EQ(run->map, glade);
    EXPECT_EQ(roomNow(), 0);
    EXPECT_NEAR(heroine->getPosition().x, own.x, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(DamagedForest, RespawnToNowhereTest, testing::ValuesIn(kRespawns),
                         [](const testing::TestParamInfo<RespawnTo>& info) { return caseName(info.param.name); });

// Her own respawn point was never recorded (it is still where she was made, inside the glade's
// corner wall): she comes back on the floor under the glade's start point instead.
TEST_F(UnenterableMapRunTest, ARefusedRespawnWithoutHerOwnPointBringsHerBackAtTheRoomStart) {
    startIn(damagedForest([](ValueMap& map) { map["RepopDatas"].asValueMap()["RepopRoomID"] = Value(9999); }));
    PlayerObject* heroine = run->player;
    heroine->setRespawnAnchor(nullptr);
    heroine->setRespawnPoint(Vec2::ZERO);
    heroine->setObjectPosition(heroine->getPosition() + Vec2(120, 40));
    heroine->syncPosition();
    heroine->lockControls();

    testing::internal::CaptureStderr();
    run->continueAfterDeath();
    ASSERT_TRUE(stepUntil([&] { return settled() && !run->fadeOverlay->isVisible(); }, 600));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesWith(log, "cannot be entered"), 1) << log;
    EXPECT_EQ(linesWith(log, "no floor under her own respawn point"), 1) << log;

    EXPECT_EQ(roomNow(), 0);
    EXPECT_NEAR(heroine->getPositionX(), gladeStartX(), 2.0f);
    EXPECT_TRUE(standsOnAFloor());
}

// --- the continue: a slot whose place is not in its room starts her at that room's start point, or,
// in a room without one, at the map's start; a slot saved before the forest's respawn point moved
// to the hollow names the glade and the hollow's marker ---

struct SavedPlace {
    const char* name;
    int room;
    int object;
};

const SavedPlace kSavedPlaces[] = {
    {"a marker of another room", 0, 3},
    {"a marker missing from a room without a start point", 2, 9999},
};

class SavedPlaceGoneTest : public UnenterableMapRunTest, public testing::WithParamInterface<SavedPlace> {};

TEST_P(SavedPlaceGoneTest, StartsHerOnTheGladeFloorUnderItsStartPoint) {
    ASSERT_TRUE(writeSaveSlot(0,
                              ValueMap{{"Entry", Value(ValueMap{{"EntryMap", Value("forest")},
                                                                {"EntryRoom", Value(GetParam().room)},
                                                                {"EntryObject", Value(GetParam().object)}})},
                                       {"Player", Value(ValueMap{{"MaxLife", Value(3)}})}},
                              false));
    testing::internal::CaptureStderr();
    run = startZone("continue0");
    ASSERT_NE(run, nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesWith(log, "has no object"), 1) << log;
    for (GameObject* blob : ObjectRegistry::findObjectsByType("AcidBlob"))
        static_cast<AcidBlob*>(blob)->aiFrozen = true;

    EXPECT_TRUE(standsOnAFloor());
    EXPECT_EQ(roomNow(), 0);
    EXPECT_NEAR(run->player->getPositionX(), gladeStartX(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Forest, SavedPlaceGoneTest, testing::ValuesIn(kSavedPlaces),
                         [](const testing::TestParamInfo<SavedPlace>& info) { return caseName(info.param.name); });

// A map whose respawn point cannot be entered is never named by a save: the slot continues in that
// map, at its start point.
TEST_F(UnenterableMapRunTest, ASaveNeverNamesARespawnPointSheCannotEnter) {
    const std::string name = damagedForest([](ValueMap& map) {
        map["RepopDatas"].asValueMap()["RepopMapName"] = Value("nowhere");
    });
    startIn(name);
    FileUtils::getInstance()->removeFile(saveSlotPath(0));
    currentSaveSlot = 0;
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    const ValueMap entry = run->progressState()["Entry"].asValueMap();
    EXPECT_EQ(entry.at("EntryMap").asString(), name);

    forgetTheRun();
    run = startZone("continue0");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->map->getFileName(), name + ".plist");
    EXPECT_EQ(roomNow(), 0);
    EXPECT_TRUE(standsOnAFloor());
    EXPECT_NEAR(run->player->getPositionX(), gladeStartX(), 2.0f);
}

// --- a book's world she cannot enter: she comes back at the library's start point ---

struct BookWorld {
    const char* name;
    const char* map;
    int room;
};

const BookWorld kBookWorlds[] = {
    {"a world that does not exist", "nowhere", 0},
    {"a world without the book's room", "forestcave", 99},
};

class BookWorldTest : public UnenterableMapRunTest, public testing::WithParamInterface<BookWorld> {};

TEST_P(BookWorldTest, BringsHerBackToTheLibrary) {
    startIn("forest");
    testing::internal::CaptureStderr();
    run->goToWorld(GetParam().map, GetParam().room);
    const bool back = stepUntil(
        [&] { return run->map && run->map->getFileName() == Brambleway::kLibraryMap && !run->fadeOverlay->isVisible(); },
        600);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(back);
    EXPECT_EQ(linesWith(log, "cannot be entered"), 1) << log;
    EXPECT_EQ(roomNow(), Brambleway::kLibraryRoom);
    EXPECT_TRUE(standsOnAFloor());
}

INSTANTIATE_TEST_SUITE_P(Forest, BookWorldTest, testing::ValuesIn(kBookWorlds),
                         [](const testing::TestParamInfo<BookWorld>& info) { return caseName(info.param.name); });

// --- a room whose floor is lost: she falls out of it, and the fall ends as a fall into a pit does,
// a life lost and her back where she last stood ---

TEST_F(UnenterableMapRunTest, AFallOutOfTheRoomEndsAsAFallIntoAPit) {
    // The first catacomb's floor, its position garbled, lies at the room's corner and stops short of
    // its middle.
    startIn(damagedMap("catacombs", [](ValueMap& map) {
        for (auto& entry : map["Rooms"].asValueMap()["Room_0"].asValueMap()["Objects"].asValueMap())
            if (entry.second.asValueMap()["ID"].asInt() == 10005)
                entry.second.asValueMap()["Position"] = Value("xxxx");
    }));
    PlayerObject* heroine = run->player;
    const int life = Interface::life;
    const float bottom = run->map->getRoomBottom();

    testing::internal::CaptureStderr();
    heroine->setObjectPosition(Vec2(330, 40));
    heroine->syncPosition();
    const bool fell = stepUntil([&] { return heroine->getPositionY() < bottom - 100; }, 600);
    const bool back = fell && stepUntil([&] { return heroine->getPositionY() > bottom && settled(); }, 600);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(fell);
    ASSERT_TRUE(back) << "still falling at " << heroine->getPositionY();
    EXPECT_EQ(linesWith(log, "fell out of room"), 1) << log;
    EXPECT_EQ(Interface::life, life - 1);
    EXPECT_EQ(roomNow(), 0);
    EXPECT_TRUE(standsOnAFloor());
}

// --- the house's dark shaft: the fall holds her out of control. Taken out of the shaft by a map
// change in the middle of it, she lands in the new map as she would anywhere; with the shaft's exit
// moved out of her way, the fall out of the bottom of the room is caught all the same ---

TEST_F(UnenterableMapRunTest, AMapLeftInTheMiddleOfTheShaftsFallLetsHerGo) {
    startIn("maison");
    intoTheShaft();
    if (HasFatalFailure()) return;
    step(120);
    run->goToMap("forest", 0, 1);
    // Past the fall's own end, had it gone on.
    step(900);
    ASSERT_EQ(run->map->getFileName(), "forest.plist");
    EXPECT_EQ(roomNow(), 0);
    EXPECT_TRUE(standsOnAFloor());
    EXPECT_EQ(run->player->getActionByTag(GameRoom::kRoomActionTag), nullptr);
}

TEST_F(UnenterableMapRunTest, AFallOutOfTheRoomOutOfHerControlIsCaught) {
    startIn(damagedMap("maison", [](ValueMap& map) {
        for (auto& entry : map["Rooms"].asValueMap()["Room_2"].asValueMap()["Objects"].asValueMap())
            if (entry.second.asValueMap()["ID"].asInt() == 14) entry.second.asValueMap()["Position"] = Value("{240,40}");
    }));
    const int life = Interface::life;
    testing::internal::CaptureStderr();
    intoTheShaft();
    if (HasFatalFailure()) {
        testing::internal::GetCapturedStderr();
        return;
    }
    // The fall's eleven seconds, the drop out of the room, the pit's fade.
    const bool back = stepUntil([&] { return settled() && Interface::life < life; }, 1800);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(back) << "still out of control at " << run->player->getPositionX() << "," << run->player->getPositionY();
    EXPECT_EQ(linesWith(log, "fell out of room 2"), 1) << log;
    EXPECT_EQ(Interface::life, life - 1);
    EXPECT_TRUE(standsOnAFloor());
}

// A place that is no place at all, wherever it came from, is caught at once.
TEST_F(UnenterableMapRunTest, HerAtNoPlaceIsCaught) {
    startIn("forest");
    testing::internal::CaptureStderr();
    run->player->lockControls();
    run->player->setObjectPosition(Vec2(NAN, NAN));
    const bool back = stepUntil([&] { return settled(); }, 600);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(back);
    EXPECT_EQ(linesWith(log, "fell out of room 0"), 1) << log;
    EXPECT_EQ(roomNow(), 0);
    EXPECT_TRUE(standsOnAFloor());
}

// --- the catch never disarms: a place she is put back at that is itself out of the room, or over
// nothing, is passed over at once for the room's start; she is caught once, a life lost, and
// stands there, on frames of uneven length ---

struct PutBack {
    const char* name;
    Vec2 respawnPoint;
};

const PutBack kPutBacks[] = {
    {"a respawn point far below the room", Vec2(400, -900000)},
    {"a respawn point far to its side", Vec2(999999, 100)},
    {"a respawn point inside the floor over nothing", Vec2(400, 20)},
};

class PutBackOutOfTheRoomTest : public UnenterableMapRunTest, public testing::WithParamInterface<PutBack> {};

TEST_P(PutBackOutOfTheRoomTest, MovesOnToTheRoomsStartAtOnce) {
    startIn("forest");
    PlayerObject* heroine = run->player;
    const int life = Interface::life;
    heroine->setRespawnAnchor(nullptr);
    heroine->setRespawnPoint(GetParam().respawnPoint);
    testing::internal::CaptureStderr();
    heroine->setObjectPosition(Vec2(400, -600));
    heroine->syncPosition();
    float time = 0;
    while (time < 10 && !(settled() && heroine->body->grounded && !run->map->outOfRoom(heroine->getPosition())))
        time += stepUneven();
    for (float more = 0; more < 3;)
        more += stepUneven();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_LT(time, 10) << "not back on her feet";
    EXPECT_EQ(linesWith(log, "fell out of room 0"), 1) << log;
    EXPECT_EQ(linesWith(log, "no floor under her own respawn point"), 1) << log;
    EXPECT_EQ(Interface::life, life - 1);
    EXPECT_EQ(roomNow(), 0);
    EXPECT_NEAR(heroine->getPositionX(), gladeStartX(), 2.0f);
    EXPECT_TRUE(standsOnAFloor());
}

INSTANTIATE_TEST_SUITE_P(Forest, PutBackOutOfTheRoomTest, testing::ValuesIn(kPutBacks),
                         [](const testing::TestParamInfo<PutBack>& info) { return caseName(info.param.name); });

// --- the put-back's memory: a place is held against only when she is caught again without having
// stood in control since she was set down there, at the place she was set down at; what it holds
// lasts the room's visit and dies with her. A small room whose floor ends at a pit with nothing under
// it, played on frames of uneven length ---

// The room's floor in two pieces: one under the start, one out to the pit's edge; no floor beyond.
constexpr int kEdgeFloorId = 10004;
constexpr float kPitEdgeX = 300;

class PitEdgeMemoryTest : public UnenterableMapRunTest {
public:
    void startAtThePit() {
        const std::string name = damagedMap("QuickTest", [](ValueMap& map) {
            ValueMap& objects = map["Rooms"].asValueMap()["Room_0"].asValueMap()["Objects"].asValueMap();
            ValueMap& floor = objects["Object_10003"].asValueMap();
            const auto tiles = [](int columns) {
                std::string ids;
                for (int i = 0; i < 2 * columns; ++i)
                    ids += std::string(i ? "-" : "") + (i % 2 ? "1" : "2");
                return ids;
            };
            ValueMap edge = floor;
            floor["Position"] = Value("{108,12}");
            floor["TiledSize"] = Value("{16,2}");
            floor["SpriteSize"] = Value("{192,24}");
            floor["TilesIDs"] = Value(tiles(16));
            edge["ID"] = Value(kEdgeFloorId);
            edge["Position"] = Value("{252,12}");
            edge["TiledSize"] = Value("{8,2}");
            edge["SpriteSize"] = Value("{96,24}");
            edge["TilesIDs"] = Value(tiles(8));
            objects["Object_10004"] = Value(edge);
            // A Continue brings her back into this copy, at its start point.
            map["RepopDatas"].asValueMap()["RepopMapName"] = Value("damagedQuickTest");
        });
        startIn(name);
    }
    PlayerObject* heroine() const { return run->player; }
    // Game time on uneven frames until done() holds, at most `limit` seconds; whether it holds.
    template <class Done> bool unevenUntil(Done done, float limit) {
        for (float time = 0; !done() && time < limit;)
            time += stepUneven();
        return done();
    }
    bool standing() const { return heroine()->body->grounded && heroine()->controllable; }
    // With `keys` held she goes right, over the edge and down into the pit; they are let go once
    // she is below the floor's top.
    bool intoThePit(std::initializer_list<int> keys) {
        for (int key : keys)
            hold(key);
        const bool in = unevenUntil(
            [&] { return heroine()->getPositionX() > kPitEdgeX && heroine()->getPositionY() < 20; }, 10);
        releaseAll();
        return in;
    }
    bool walkIntoThePit() { return intoThePit({Key::RightArrow}); }
    bool jumpIntoThePit() { return intoThePit({Key::RightArrow, Key::L}); }
    void jumpAtOnce() { ASSERT_TRUE(jumpIntoThePit()); }
    void standTwoSeconds() {
        for (float time = 0; time < 2;)
            time += stepUneven();
        ASSERT_TRUE(standing());
        ASSERT_TRUE(walkIntoThePit());
    }
    // Her last half heart goes in the pit: the death menu, Continue, and she walks back into the pit
    // from where the map brings her back.
    void jumpToHerDeathAndContinue() {
        Interface::life = 1;
        ASSERT_TRUE(jumpIntoThePit());
        ASSERT_TRUE(unevenUntil([&] { return run->getChildByTag(DeathMenu::kTag) != nullptr; }, 5));
        ASSERT_EQ(continueOnDeathMenu(), "");
        ASSERT_TRUE(unevenUntil([&] { return settled() && heroine()->body->grounded; }, 5));
        ASSERT_LT(heroine()->getPositionX(), kPitEdgeX - 100) << "not back at the map's respawn point";
        ASSERT_TRUE(walkIntoThePit());
    }
    // The pit catches her and she is set down: where she is in the first frame she is back; no
    // place when that does not happen within a few seconds.
    Vec2 setDownAfterTheCatch() {
        if (!unevenUntil([&] { return heroine()->isTakenByHazard(); }, 5)) return Vec2(NAN, NAN);
        if (!unevenUntil([&] { return !heroine()->isTakenByHazard(); }, 5)) return Vec2(NAN, NAN);
        return heroine()->getPosition();
    }
};

struct PitEdgeCase {
    const char* name;
    // From the first frame she is in control after being set down at the edge to her next fall.
    void (PitEdgeMemoryTest::*then)();
    // How many times it is done, each followed by the catch.
    int times;
};

const PitEdgeCase kPitEdgeCases[] = {
    {"a jump at once", &PitEdgeMemoryTest::jumpAtOnce, 3},
    {"a stand of two seconds", &PitEdgeMemoryTest::standTwoSeconds, 1},
    {"a jump at once to her death and Continue", &PitEdgeMemoryTest::jumpToHerDeathAndContinue, 1},
};

class PitEdgeAfterTest : public PitEdgeMemoryTest, public testing::WithParamInterface<PitEdgeCase> {};

TEST_P(PitEdgeAfterTest, SheIsBackAtTheEdge) {
    startAtThePit();
    Vec2 edge(NAN, NAN);
    testing::internal::CaptureStderr();
    [&] {
        ASSERT_TRUE(walkIntoThePit());
        edge = setDownAfterTheCatch();
        ASSERT_TRUE(std::isfinite(edge.x)) << "not set down after the first fall";
        ASSERT_GT(edge.x, kPitEdgeX - 24) << "not at the edge";
        for (int i = 0; i < GetParam().times; ++i) {
            ASSERT_TRUE(unevenUntil([&] { return standing(); }, 3)) << "never on her feet at the edge";
            (this->*GetParam().then)();
            if (HasFatalFailure()) return;
            const Vec2 back = setDownAfterTheCatch();
            EXPECT_NEAR(back.x, edge.x, 1.0f) << "fall " << i + 2;
            EXPECT_NEAR(back.y, edge.y, 2.0f) << "fall " << i + 2;
        }
    }();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesWith(log, "caught again"), 0) << log;
    EXPECT_EQ(linesWith(log, "no floor under her own respawn point"), 0) << log;
    if (!HasFatalFailure()) EXPECT_TRUE(standsOnAFloor());
}

INSTANTIATE_TEST_SUITE_P(SmallRoom, PitEdgeAfterTest, testing::ValuesIn(kPitEdgeCases),
                         [](const testing::TestParamInfo<PitEdgeCase>& info) { return caseName(info.param.name); });

// The floor at the edge gives way while she falls into the pit: set down on it, she falls through
// and is caught again, and comes back at the room's start; the log names where she was set down.
// Her next fall from the edge, the floor whole again, still brings her back at the room's start, and
// after her death and Continue at the edge.
TEST_F(PitEdgeMemoryTest, APlaceThatFailedIsPassedOverForTheVisitAndForgottenWithHer) {
    startAtThePit();
    GameObject* edgeFloor = ObjectRegistry::findObjectById(kEdgeFloorId);
    ASSERT_NE(edgeFloor, nullptr);
    ASSERT_NE(edgeFloor->collider, nullptr);
    const float startX = run->player->getPositionX();
    Vec2 setDown(NAN, NAN), atStart(NAN, NAN), again(NAN, NAN), afterDeath(NAN, NAN);
    testing::internal::CaptureStderr();
    [&] {
        ASSERT_TRUE(walkIntoThePit());
        edgeFloor->collider->setEnabled(false);
        setDown = setDownAfterTheCatch();
        atStart = setDownAfterTheCatch();
        edgeFloor->collider->setEnabled(true);
        ASSERT_TRUE(unevenUntil([&] { return standing(); }, 3));
        ASSERT_TRUE(walkIntoThePit());
        again = setDownAfterTheCatch();
        ASSERT_TRUE(unevenUntil([&] { return standing(); }, 3));
        ASSERT_EQ(dieAndContinue(), "");
        ASSERT_TRUE(unevenUntil([&] { return settled() && heroine()->body->grounded; }, 5));
        ASSERT_TRUE(walkIntoThePit());
        afterDeath = setDownAfterTheCatch();
    }();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_GT(setDown.x, kPitEdgeX - 24) << "not set down at the edge";
    EXPECT_NEAR(atStart.x, startX, 2.0f);
    EXPECT_NEAR(again.x, startX, 2.0f) << "the place that failed was tried again in the same visit";
    EXPECT_NEAR(afterDeath.x, setDown.x, 1.0f) << "the place that failed outlived her";
    EXPECT_NEAR(afterDeath.y, setDown.y, 2.0f);
    ASSERT_EQ(linesWith(log, "caught again"), 1) << log;
    float x = NAN, y = NAN;
    const size_t named = log.find("after being put back at ");
    ASSERT_NE(named, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + named, "after being put back at %f, %f", &x, &y), 2) << log;
    EXPECT_NEAR(x, setDown.x, 0.51f) << log;
    EXPECT_NEAR(y, setDown.y, 2.0f) << log;
}

// --- the last scenes: a fall out of Eden before its scene begins goes on to its next step, home,
// or to the title when the home is no place to stand either; never a fall without end ---

struct LastSceneFall {
    const char* name;
    bool homeWithoutFloor;
    const char* endsIn; // the map, or null for the title
};

const LastSceneFall kLastSceneFalls[] = {
    {"a gap in Eden's floor", false, "maison2.plist"},
    {"a gap in Eden's floor and a home without one", true, nullptr},
};

class LastSceneFallTest : public UnenterableMapRunTest, public testing::WithParamInterface<LastSceneFall> {
public:
    void SetUp() override {
        UnenterableMapRunTest::SetUp();
        FileUtils::getInstance()->addSearchPath(ahead.path(), true);
    }
    // The demo map under its own name, damaged, ahead of the resources.
    void damageAhead(const char* name, const std::function<void(ValueMap& objects)>& damage) {
        FileUtils* files = FileUtils::getInstance();
        ValueMap map = files->getValueMapFromFile(std::string(name) + ".plist");
        damage(map["Rooms"].asValueMap()["Room_0"].asValueMap()["Objects"].asValueMap());
        ASSERT_TRUE(files->writeToFile(map, ahead.path() + name + ".plist"));
        files->purgeCachedEntries();
    }
    // The floor: the level piece across the room's bottom rows.
    static ValueMap* floorOf(ValueMap& objects) {
        for (auto& entry : objects) {
            ValueMap& object = entry.second.asValueMap();
            if (object["Type"].asString() == "Editable" && PointFromString(object["Position"].asString()).y < 20)
                return &object;
        }
        return nullptr;
    }
    TempFolder ahead;
};

TEST_P(LastSceneFallTest, EndsAtItsNextStepOrAtTheTitle) {
    // Eden's floor reaches from its west wall to x 144 only: her arrival at the start point stands.
    damageAhead("eden", [](ValueMap& objects) {
        ValueMap* floor = floorOf(objects);
        ASSERT_NE(floor, nullptr);
        (*floor)["Position"] = Value("{72,12}");
        (*floor)["TiledSize"] = Value("{12,2}");
    });
    if (GetParam().homeWithoutFloor)
        damageAhead("maison2", [](ValueMap& objects) {
            for (ValueMap* floor = floorOf(objects); floor; floor = floorOf(objects))
                (*floor)["Type"] = Value("Deco");
        });
    startIn("forest");
    run->goToEden();
    ASSERT_TRUE(stepUntil([&] { return run->map->getFileName() == "eden.plist" && settled(); }, 900));
    testing::internal::CaptureStderr();
    // Over the gap, past the figure and too far from it to begin the scene: she falls out of the
    // room before it begins.
    run->player->setObjectPosition(Vec2(700, 100));
    run->player->syncPosition();
    const auto atTitle = [&] {
        Scene* now = director()->getRunningScene();
        return now && childOf<StartMenu>(now);
    };
    const char* endsIn = GetParam().endsIn;
    const bool ended = stepUntil(
        [&] {
            if (!endsIn) return atTitle();
            return run->map && run->map->getFileName() == endsIn && !run->fadeOverlay->isVisible() &&
                   !run->map->outOfRoom(run->player->getPosition());
        },
        10 * 60);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << log;
    EXPECT_EQ(linesWith(log, "before its last scene began"), 1) << log;
}

INSTANTIATE_TEST_SUITE_P(Eden, LastSceneFallTest, testing::ValuesIn(kLastSceneFalls),
                         [](const testing::TestParamInfo<LastSceneFall>& info) { return caseName(info.param.name); });

// --- the first map: without the room the run starts in, whether the level selection or a saved game
// names it, it cannot be played, and the game goes back to the title ---

struct FirstMap {
    const char* name;
    std::string (*entry)(UnenterableMapRunTest&);
};

class FirstMapTest : public UnenterableMapRunTest, public testing::WithParamInterface<FirstMap> {
public:
    static std::string startRoomGone(UnenterableMapRunTest& test) {
        return test.damagedForest(
            [](ValueMap& map) { map["Player"].asValueMap()["RoomID"] = Value(99); });
    }
    static std::string savedRoomGone(UnenterableMapRunTest&) {
        EXPECT_TRUE(writeSaveSlot(0,
                                  ValueMap{{"Entry", Value(ValueMap{{"EntryMap", Value("forest")},
                                                                    {"EntryRoom", Value(99)},
                                                                    {"EntryObject", Value(3)}})},
                                           {"Player", Value(ValueMap{{"MaxLife", Value(3)}})}},
                                  false));
        return "continue0";
    }
};

const FirstMap kFirstMaps[] = {
    {"a map whose start room is gone", &FirstMapTest::startRoomGone},
    {"a saved game whose room is gone", &FirstMapTest::savedRoomGone},
};

TEST_P(FirstMapTest, GoesBackToTheTitle) {
    const std::string entry = GetParam().entry(*this);
    testing::internal::CaptureStderr();
    director()->runWithScene(Game::createScene(entry));
    const bool atTitle = stepUntil(
        [&] {
            Scene* now = director()->getRunningScene();
            return now && childOf<StartMenu>(now);
        },
        1200);
    step(2); // the run goes with the scene it was in
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(atTitle);
    EXPECT_EQ(linesWith(log, "cannot be entered"), 1) << log;
    EXPECT_EQ(linesWith(log, "the game goes back to the title"), 1) << log;
    EXPECT_EQ(Brambleway::current, nullptr);
}

INSTANTIATE_TEST_SUITE_P(DamagedForest, FirstMapTest, testing::ValuesIn(kFirstMaps),
                         [](const testing::TestParamInfo<FirstMap>& info) { return caseName(info.param.name); });


// --- every way into a map, each into a small damaged copy of the map it enters: without rooms, an
// empty file, its start and start points at no place, camera limits far below its floor, the
// places it sends her to (its start, start points, doors, markers, pads) 900,000 px below or to the
// side of its rooms, its level pieces gone, or both of the last. Within ten seconds of game time,
// on frames of uneven length, she ends in a room of it or of a map the way falls back on, at a
// place where she stands, in control (after a last scene's own arrival, at a place in the room),
// or the game is back at the title; the way has reached the damaged map: she is in it, the game
// has said it cannot be entered, or the save that the way continues named another map; and the
// lines that refuse places name each of them once, with its room ---

namespace ways {

enum class Damage {
    NoRoom,
    EmptyFile,
    StartAtNoPlace,
    LimitsFarBelow,
    LimitsFarBelowInReach,
    PlaceFarBelow,
    PlaceFarAside,
    NoFloorUnderPlace,
    LimitsFarBelowNoFloorUnderPlace,
};

const struct {
    Damage damage;
    const char* name;
} kDamages[] = {
    {Damage::NoRoom, "WithoutRooms"},
    {Damage::EmptyFile, "EmptyFile"},
    {Damage::StartAtNoPlace, "StartAtNoPlace"},
    {Damage::LimitsFarBelow, "LimitsFarBelow"},
    {Damage::LimitsFarBelowInReach, "LimitsFarBelowInReach"},
    {Damage::PlaceFarBelow, "PlaceFarBelow"},
    {Damage::PlaceFarAside, "PlaceFarAside"},
    {Damage::NoFloorUnderPlace, "NoFloorUnderPlace"},
    {Damage::LimitsFarBelowNoFloorUnderPlace, "LimitsFarBelowNoFloorUnderPlace"},
};

// The place a way asks for in the map it enters: the object of that editor name, else of that id;
// "Player" is the map's own start.
struct Place {
    const char* editorName;
    int id;
    bool is(const ValueMap& object) const {
        auto found = object.find(editorName ? "EditorName" : "ID");
        if (found == object.end()) return false;
        return editorName ? found->second.asString() == editorName : found->second.asInt() == id;
    }
    bool isStart() const { return editorName && std::string(editorName) == "Player"; }
};

// A point text with one of its numbers put far away.
std::string moved(const std::string& text, Damage damage) {
    const Vec2 at = PointFromString(text);
    return damage == Damage::PlaceFarAside ? "{999999," + std::to_string(int(at.y)) + "}"
                                           : "{" + std::to_string(int(at.x)) + ",-900000}";
}

void damageMap(ValueMap& map, Damage damage, const Place& place) {
    if (damage == Damage::NoRoom) {
        map["Rooms"] = Value(ValueMap());
        return;
    }
    const bool far = damage == Damage::PlaceFarBelow || damage == Damage::PlaceFarAside;
    const bool noFloor = damage == Damage::NoFloorUnderPlace || damage == Damage::LimitsFarBelowNoFloorUnderPlace;
    // Where the place is: its room and its column.
    std::string placeRoom;
    float placeX = NAN;
    ValueMap& rooms = map["Rooms"].asValueMap();
    if (map.count("Player")) {
        ValueMap& start = map["Player"].asValueMap();
        if (damage == Damage::StartAtNoPlace) start["Position"] = Value("{nan,nan}");
        if (place.isStart()) {
            placeX = PointFromString(start["Position"].asString()).x;
            for (auto& room : rooms)
                if (room.second.asValueMap()["RoomID"].asInt() == start["RoomID"].asInt()) placeRoom = room.first;
            if (far) start["Position"] = Value(moved(start["Position"].asString(), damage));
        }
    }
    for (auto& room : rooms)
        for (auto& entry : room.second.asValueMap()["Objects"].asValueMap()) {
            ValueMap& object = entry.second.asValueMap();
            const std::string kind = object["EditorName"].asString();
            if (!place.isStart() && place.is(object) && placeRoom.empty()) {
                placeRoom = room.first;
                placeX = PointFromString(object["Position"].asString()).x;
                if (far) object["Position"] = Value(moved(object["Position"].asString(), damage));
            }
            if (damage == Damage::StartAtNoPlace && (kind == "start_game" || kind == "teleport"))
                object["Position"] = Value("{nan,nan}");
            if (kind != "camera_limits") continue;
            const Vec2 at = PointFromString(object["Position"].asString());
            const Size size = SizeFromString(object["SpriteSize"].asString());
            if (damage == Damage::LimitsFarBelow)
                object["SpriteSize"] = Value("{" + std::to_string(int(size.width)) + ",-1e10}");
            if (damage == Damage::LimitsFarBelowInReach || damage == Damage::LimitsFarBelowNoFloorUnderPlace) {
                // From 900,000 px below the room up to its top: the limits' bottom far below its floor.
                const float top = at.y - size.height / 2;
                object["Position"] = Value("{" + std::to_string(int(at.x)) + "," + std::to_string(int((top - 900000) / 2)) + "}");
                object["SpriteSize"] = Value("{" + std::to_string(int(size.width)) + "," + std::to_string(-int(top + 900000)) + "}");
            }
        }
    if (!noFloor || placeRoom.empty()) return;
    // The level pieces under the place are gone.
    ValueMap& objects = rooms[placeRoom].asValueMap()["Objects"].asValueMap();
    for (auto entry = objects.begin(); entry != objects.end();) {
        ValueMap& object = entry->second.asValueMap();
        const Vec2 at = PointFromString(object["Position"].asString());
        const float half = 6 * SizeFromString(object["TiledSize"].asString()).width;
        const bool under = object["Type"].asString() == "Editable" && !object["Deco"].asBool() &&
                           at.x - half <= placeX && at.x + half >= placeX;
        entry = under ? objects.erase(entry) : std::next(entry);
    }
}

} // namespace ways

class WayIntoADamagedMapTest : public UnenterableMapRunTest,
                               public testing::WithParamInterface<std::tuple<int, int>> {
public:
    // The demo map a way enters and the name the damaged copy takes: the ways to a fixed map read
    // it under its own name, ahead of the resources.
    struct Way {
        const char* name;
        const char* map;
        bool ownName;
        // A run whose arrival is a last scene of the game: she is brought to a place, not given control.
        bool lastScene;
        // What the way asks for in that map.
        ways::Place place;
        void (*go)(WayIntoADamagedMapTest& test, const std::string& name);
    };
    static const Way kWays[];

    void SetUp() override {
        UnenterableMapRunTest::SetUp();
        FileUtils::getInstance()->addSearchPath(ahead.path(), true);
    }

    // Starts a run the way the slot screen or the level selection does (from the title, its scene
    // gives way to the game's); false when the game went back to the title instead.
    bool begin(const std::string& entry) {
        Scene* game = Game::createScene(entry);
        if (director()->getRunningScene())
            director()->replaceScene(game);
        else
            director()->runWithScene(game);
        GameRandom::seed(kSeed);
        for (int i = 0; i < 1200; ++i) {
            step();
            if (atTitle()) return false;
            if (Brambleway::current && Brambleway::current->map && Brambleway::current->map->currentRoom) {
                run = Brambleway::current;
                step(2);
                return true;
            }
        }
        return false;
    }
    bool atTitle() {
        Scene* now = director()->getRunningScene();
        return now && childOf<StartMenu>(now);
    }
    // She stands somewhere in the room: a finite place within the room, above its lowest line.
    ::testing::AssertionResult atAPlace() {
        if (!run->map || !run->map->currentRoom) return ::testing::AssertionFailure() << "no room";
        const Vec2 at = run->player->getPosition();
        if (run->map->outOfRoom(at) || at.y < run->map->getRoomBottom() - 1)
            return ::testing::AssertionFailure() << "at " << at.x << "," << at.y << ", the room's lowest line at "
                                                 << run->map->getRoomBottom();
        return ::testing::AssertionSuccess();
    }
    // The map copy is in the forest's respawn point: a continue after her death brings her there.
    void startWithRespawnIn(const std::string& name) {
        startIn(damagedForest([&](ValueMap& map) {
            map["RepopDatas"] = Value(ValueMap{{"RepopMapName", Value(name)}, {"RepopRoomID", Value(0)},
                                               {"RepopObjectID", Value(1)}});
        }));
        currentSaveSlot = 0;
    }
    // She dies and takes the death menu's entry with the keys, a save confirmed too.
    void chooseOnDeath(int entry) {
        Interface::life = 0;
        run->player->die();
        auto* menu = dynamic_cast<DeathMenu*>(run->getChildByTag(DeathMenu::kTag));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(stepUntil([&] { return menu->isInputEnabled(); }, 20 * 60));
        for (int i = 0; i < entry; ++i)
            press(Key::DownArrow);
        ASSERT_EQ(menu->getSelectedIndex(), entry);
        press(Key::L);
        if (!menu->isConfirmOpen()) return;
        ASSERT_TRUE(stepUntil([&] { return menu->isInputEnabled(); }, 120));
        press(Key::L);
    }

    TempFolder ahead;
    // The map the slot names that a way saves and continues; a save names no place she cannot enter.
    std::string savedMap;
};

const WayIntoADamagedMapTest::Way WayIntoADamagedMapTest::kWays[] = {
    {"GoToMap", "cave", false, false, {nullptr, 1},
     [](WayIntoADamagedMapTest& t, const std::string& name) {
         t.startIn("forest");
         t.run->goToMap(name, 0, 1);
     }},
    {"Door", "cave", false, false, {nullptr, 1},
     [](WayIntoADamagedMapTest& t, const std::string& name) {
         t.startIn(t.damagedForest([&](ValueMap& map) {
             gladeDoor(map)["LinkedMap"] = Value(name);
             gladeDoor(map)["LinkedRoom"] = Value(0);
             gladeDoor(map)["LinkedDoor"] = Value(1);
         }));
         t.run->onPlayerTouchedMapTP(ObjectRegistry::findObjectById(1));
     }},
    {"TeleporterPad", "biblioin", true, false, {"teleport", 0},
     [](WayIntoADamagedMapTest& t, const std::string&) {
         t.startIn("forest");
         t.run->teleportToLibrary();
     }},
    {"Book", "cave", false, false, {"start_game", 0},
     [](WayIntoADamagedMapTest& t, const std::string& name) {
         t.startIn("forest");
         t.run->goToWorld(name, 0);
     }},
    {"Eden", "eden", true, true, {"start_game", 0},
     [](WayIntoADamagedMapTest& t, const std::string&) {
         t.startIn("forest");
         t.run->goToEden();
     }},
    {"Home", "maison2", true, true, {"door_opened", 0},
     [](WayIntoADamagedMapTest& t, const std::string&) {
         t.startIn("forest");
         t.run->goHome();
     }},
    {"Respawn", "cave", false, false, {nullptr, 1},
     [](WayIntoADamagedMapTest& t, const std::string& name) {
         t.startIn("forest");
         t.run->map->repopMapName = name;
         t.run->map->repopRoomId = 0;
         t.run->map->repopObjectId = 1;
         t.run->player->lockControls();
         t.run->continueAfterDeath();
     }},
    {"DeathMenuContinue", "cave", false, false, {nullptr, 1},
     [](WayIntoADamagedMapTest& t, const std::string& name) {
         t.startWithRespawnIn(name);
         t.chooseOnDeath(DeathMenu::EntryContinue);
     }},
    {"DeathMenuSaveAndContinue", "cave", false, false, {nullptr, 1},
     [](WayIntoADamagedMapTest& t, const std::string& name) {
         t.startWithRespawnIn(name);
         t.chooseOnDeath(DeathMenu::EntrySaveContinue);
     }},
    // The slot the death menu saves names the forest's respawn point, in the damaged map; the game
    // continued from it starts there.
    {"SavedRespawnPoint", "cave", false, false, {nullptr, 1},
     [](WayIntoADamagedMapTest& t, const std::string& name) {
         t.startWithRespawnIn(name);
         t.chooseOnDeath(DeathMenu::EntrySaveQuit);
         ASSERT_TRUE(t.stepUntil([&] { return t.atTitle(); }, 600));
         t.step(2);
         t.run = nullptr;
         t.savedMap = loadSaveSlot(0)["Entry"].asValueMap()["EntryMap"].asString();
         t.begin("continue0");
     }},
    {"Continue", "cave", false, false, {nullptr, 1},
     [](WayIntoADamagedMapTest& t, const std::string& name) {
         ASSERT_TRUE(writeSaveSlot(0,
                                   ValueMap{{"Entry", Value(ValueMap{{"EntryMap", Value(name)},
                                                                     {"EntryRoom", Value(0)},
                                                                     {"EntryObject", Value(1)}})},
                                            {"Player", Value(ValueMap{{"MaxLife", Value(3)}})}},
                                   false));
         t.begin("continue0");
     }},
    // A slot saved at the end of the game continues in the library, at its end-of-game marker.
    {"EndOfGameContinue", "biblioin", true, false, {nullptr, 488},
     [](WayIntoADamagedMapTest& t, const std::string&) {
         ASSERT_TRUE(writeSaveSlot(0,
                                   ValueMap{{"Entry", Value(ValueMap{{"EntryMap", Value("forest")},
                                                                     {"EntryRoom", Value(0)},
                                                                     {"EntryObject", Value(13)}})},
                                            {"EndGame", Value(ValueMap{{"EndSave", Value(true)}})},
                                            {"Player", Value(ValueMap{{"MaxLife", Value(3)}})}},
                                   false));
         t.begin("continue0");
     }},
    {"LevelSelection", "cave", false, false, {"Player", 0}, [](WayIntoADamagedMapTest& t, const std::string& name) { t.begin(name); }},
    {"NewGame", "maison", true, true, {"Player", 0}, [](WayIntoADamagedMapTest& t, const std::string&) { t.begin("new0"); }},
};

TEST_P(WayIntoADamagedMapTest, EndsInARoomAtAPlaceOrAtTheTitle) {
    const Way& way = kWays[std::get<0>(GetParam())];
    const ways::Damage damage = ways::kDamages[std::get<1>(GetParam())].damage;
    const std::string name = way.ownName ? way.map : std::string("damaged") + way.map;
    FileUtils* files = FileUtils::getInstance();
    if (damage == ways::Damage::EmptyFile) {
        ASSERT_TRUE(files->writeFileAtomically(ahead.path() + name + ".plist", "", 0));
    } else {
        ValueMap map = files->getValueMapFromFile(std::string(way.map) + ".plist");
        ASSERT_FALSE(map.empty());
        ways::damageMap(map, damage, way.place);
        ASSERT_TRUE(files->writeToFile(map, ahead.path() + name + ".plist"));
    }
    files->purgeCachedEntries();

    testing::internal::CaptureStderr();
    way.go(*this, name);
    if (HasFatalFailure()) {
        testing::internal::GetCapturedStderr();
        return;
    }
    // Ten seconds of game time from the way's first step: its cover, the switch, her arrival, and
    // where the place was no place to stand, the fall-back (or the catch) that ends it.
    float time = 0;
    const auto over = [&] {
        if (atTitle()) return true;
        if (!run || !run->map || !run->map->currentRoom || run->fadeOverlay->isVisible()) return false;
        return way.lastScene ? bool(atAPlace()) : settled() && run->player->body->grounded && bool(atAPlace());
    };
    // The way's first steps: its cover begins, or the run ends for the title.
    for (int i = 0; i < 2; ++i)
        time += stepUneven();
    while (!over() && time < 10)
        time += stepUneven();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(eachPlaceNamedOnce(log)) << log;
    ASSERT_TRUE(over()) << "neither at the title nor standing in a room after " << time << " s";
    const std::string in = atTitle() ? "" : run->map->getFileName();
    const bool refused = log.find(name + ".plist cannot be entered") != std::string::npos;
    const bool namedElsewhere = !savedMap.empty() && savedMap != name && in == savedMap + ".plist";
    EXPECT_TRUE(in == name + ".plist" || refused || namedElsewhere)
        << "the way never reached " << name << ".plist: she is " << (in.empty() ? "at the title" : "in " + in)
        << (savedMap.empty() ? "" : ", from a slot naming " + savedMap) << "\n"
        << log;
    if (atTitle()) return;
    EXPECT_TRUE(atAPlace());
    step(120);
    EXPECT_TRUE(atAPlace()) << "two seconds later";
    if (!way.lastScene) {
        EXPECT_TRUE(standsOnAFloor());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WayIntoADamagedMapTest,
                         testing::Combine(testing::Range(0, int(std::size(WayIntoADamagedMapTest::kWays))),
                                          testing::Range(0, int(std::size(ways::kDamages)))),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(WayIntoADamagedMapTest::kWays[std::get<0>(info.param)].name) +
                                    ways::kDamages[std::get<1>(info.param)].name;
                         });

} // namespace
