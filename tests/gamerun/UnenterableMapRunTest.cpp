// Maps she cannot enter, in real runs started from damaged copies of the forest map: a door or a
// passage to a map that does not exist or lacks the door's room leaves her in her room, in control;
// a respawn to such a map brings her back at her own respawn point in the map she fell in; a run
// whose first map has no room to start in goes back to the title. Each says so in one log line.
#include "GameRunFixture.h"

#include "core/SaveSlots.h"
#include "enemies/AcidBlob.h"
#include "support/TempFolder.h"
#include "ui/StartMenu.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

USING_NS_CC;

namespace {

class UnenterableMapRunTest : public KeyboardRunTest {
public:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->addSearchPath(folder.path());
    }

    // A copy of the forest map, damaged, under its own name in the test's folder; the name to start.
    std::string damagedForest(const std::function<void(ValueMap&)>& damage) {
        ValueMap forest = FileUtils::getInstance()->getValueMapFromFile("forest.plist");
        damage(forest);
        EXPECT_TRUE(FileUtils::getInstance()->writeToFile(forest, folder.path() + "damagedforest.plist"));
        return "damagedforest";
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
