// Places she cannot be brought to, in real runs started from damaged copies of the demo maps and
// slots: a door or a passage to a map that does not exist or lacks the door's room, or to a room its
// own map lacks, leaves her in her room, in control; a respawn to such a map brings her back at her
// own respawn point in the map she fell in, or at the room's start when she has none there; a
// continue whose place is gone starts at the room's start point or the map's start; a book's world
// she cannot enter brings her back to the library's start; a run whose first map has no room to
// start in goes back to the title; a fall out of a room ends as a fall into a pit; a save never
// names a respawn point she cannot enter. Each says so in one log line.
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
#include <functional>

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

    // Lines of the captured log that hold `text`.
    static int linesWith(const std::string& log, const std::string& text) {
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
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
    EXPECT_EQ(linesWith(log, "to start in"), 1) << log;
    EXPECT_EQ(Brambleway::current, nullptr);
}

INSTANTIATE_TEST_SUITE_P(DamagedForest, FirstMapTest, testing::ValuesIn(kFirstMaps),
                         [](const testing::TestParamInfo<FirstMap>& info) { return caseName(info.param.name); });

} // namespace
