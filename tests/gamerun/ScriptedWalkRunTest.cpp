// Every scripted walk ends, on frames of uneven length. Through every door of every built map she
// has control back within a bound, and every walk seen on the way ends within the time her walking
// pace takes over the distance asked, plus the moment a stop takes to show (air time aside). In a
// boss room, walked into its arena from that door, the arena's walk ends within the arena's width at
// her walking pace plus that moment, and she has control back within the fight's opening after it.
// And in a small room of its own, a walk asked past a wall, over a gap or into a block ends where
// she is stopped, with its arrival called once; down a small step it goes on to its target.
#include "FixtureRoomRun.h"
#include "MapDoors.h"
#include "WalkingRunTest.h"

#include "bosses/BossRoomEvent.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

USING_NS_CC;

namespace {

// Her walking pace, in px per second of game time.
float walkingPace(const PlayerObject* her) {
    return her->getWalkSpeed() * 60;
}

// Every scripted walk of a run, watched frame by frame: each must end within the time her walking
// pace takes over the distance it was asked to cover, plus the moment a stop takes to show and a
// long frame, the time she spends in the air (a fall, a blow) aside; and on the ground it heads one
// way, never past its end and back.
class WalkWatch {
public:
    // After each frame; `dt` its length. An empty text, or what went wrong with the walk.
    std::string watch(const PlayerObject* her, float dt) {
        if (!her->isWalkingTo()) {
            watching = false;
            return "";
        }
        const Vec2 at = her->getPosition();
        if (!watching || her->getWalkTarget() != target) {
            watching = true;
            late = turned = false;
            target = her->getWalkTarget();
            from = last = at;
            heading = 0;
            onGround = 0;
            allowed = std::fabs(target.x - from.x) / walkingPace(her) + PlayerObject::kWalkStopTime + kLongFrame;
            return "";
        }
        const float moved = at.x - last.x;
        last = at;
        if (!her->body->grounded) return "";
        onGround += dt;
        const std::string walk = "a walk from " + std::to_string(from.x) + " to " + std::to_string(target.x);
        const std::string now = "; she is at " + std::to_string(at.x) + "," + std::to_string(at.y);
        if (std::fabs(moved) > kTurn) {
            const int way = moved > 0 ? 1 : -1;
            if (heading == 0) heading = way;
            if (way != heading && !turned) {
                turned = true;
                return walk + " turned back" + now;
            }
        }
        if (onGround <= allowed || late) return "";
        late = true;
        return walk + " has not ended after " + std::to_string(onGround) + " s on the ground (allowed " +
               std::to_string(allowed) + " s)" + now;
    }
    // The longest of the uneven frames, seen late by the watch.
    static constexpr float kLongFrame = 0.14f;
    // A step back shorter than this is the physics setting her against what stopped her.
    static constexpr float kTurn = 0.5f;

private:
    bool watching = false;
    bool late = false;
    bool turned = false;
    Vec2 target;
    Vec2 from;
    Vec2 last;
    int heading = 0;
    float onGround = 0;
    float allowed = 0;
};

class DoorWalkRunTest : public WalkingRunTest, public testing::WithParamInterface<MapDoor> {
protected:
    // One frame of uneven length, and the watches after it.
    void advance() { afterFrame(stepUneven()); }
    // The watches after a frame of length `dt`: the run's time, the walks, and the arena of the room
    // she is in (armed when she comes in) with the moment it starts.
    void afterFrame(float dt) {
        time += dt;
        const std::string late = walks.watch(run->player, dt);
        if (!late.empty()) ADD_FAILURE() << late;
        GameRoom* room = run->map ? run->map->currentRoom : nullptr;
        if (room != arenaRoom) {
            arenaRoom = room;
            arena = nullptr;
            arenaStarted = -1;
            if (room)
                for (GameObject* object : room->findObjectsByType("BossRoomEvent"))
                    if (auto* event = dynamic_cast<BossRoomEvent*>(object))
                        if (event->armed && !event->done) arena = event;
        }
        if (arena && !arena->armed && arenaStarted < 0) arenaStarted = time;
    }
    // Frames until `done` holds or `limit` seconds have passed since the run's time `since`;
    // whether it came to hold.
    template <class Done> bool advanceUntil(Done done, float since, float limit) {
        while (!done()) {
            if (time - since > limit) return false;
            advance();
        }
        return true;
    }
    std::string where() const {
        return " in " + run->map->getMapName() + " room " + std::to_string(run->map->currentRoom->roomId) + " at " +
               std::to_string(run->player->getPositionX()) + "," + std::to_string(run->player->getPositionY());
    }

    // The way's cover and switch take about a second and a door's showing a few tenths; the longest
    // scene a way in plays before she has control is the fall into the dark (some 12.5 s).
    static constexpr float kArrivalBound = 15;
    // The half second between the arena's walk and her control (BossRoomEvent::startFight), and the
    // longest a boss shows itself before the fight with her held (its entrance route through the
    // maze, the final form's change: 12 to 15 s).
    static constexpr float kFightOpening = 0.5f;
    static constexpr float kBossShowBound = 20;

    WalkWatch walks;
    float time = 0;
    GameRoom* arenaRoom = nullptr;
    BossRoomEvent* arena = nullptr;
    float arenaStarted = -1;
};

TEST_P(DoorWalkRunTest, ControlComesBackAtTheDoorAndAtItsRoomsArena) {
    const MapDoor& door = GetParam();
    run = startZone(door.map);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(waitForControl(40 * 60));
    // A boss waiting in the room may strike her as she walks by to its arena.
    Interface::heartContainers = 20;
    Interface::life = 40;
    unevenFrames = true;
    run->goToMap(door.map, door.room, door.wayIn >= 0 ? door.wayIn : door.door);
    ASSERT_TRUE(advanceUntil([&] { return settled() || arenaStarted >= 0; }, 0, kArrivalBound))
        << "no control " << kArrivalBound << " s after the way's start" << where();
    if (!arena) return;

    // From the door she walks to the arena, as a player would.
    if (arenaStarted < 0) {
        const int toward = arena->getPositionX() > run->player->getPositionX() ? 1 : -1;
        walkUntil(
            toward,
            [&] {
                afterFrame(director()->getDeltaTime());
                return arenaStarted >= 0;
            },
            30 * 60);
    }
    ASSERT_GE(arenaStarted, 0) << "she never came into the arena" << where();
    const float walkBound =
        arena->triggerCollider->getRect().size.width / walkingPace(run->player) + PlayerObject::kWalkStopTime +
        WalkWatch::kLongFrame;
    EXPECT_TRUE(advanceUntil([&] { return !run->player->isWalkingTo(); }, arenaStarted, walkBound))
        << "the arena's walk has not ended " << walkBound << " s after it started" << where();
    const float controlBound = walkBound + kFightOpening + kBossShowBound;
    EXPECT_TRUE(advanceUntil([&] { return settled(); }, arenaStarted, controlBound))
        << "no control " << controlBound << " s after the arena started" << where();
}

INSTANTIATE_TEST_SUITE_P(EveryDoorOfEveryMap, DoorWalkRunTest, testing::ValuesIn(doorsOfTheMaps()),
                         [](const testing::TestParamInfo<MapDoor>& info) { return mapDoorCaseName(info.param); });

// --- a walk asked where she cannot go, in a room of its own --------------------------------------------

class WalkShortRunTest : public FixtureRoomRun, public testing::WithParamInterface<int> {
public:
    struct Case {
        const char* name;
        // What the room holds besides its floor, its walls and the door she comes in by.
        void (*shape)(cocos2d::ValueMap& objects);
        // The x the walk is asked to; where it ends (give or take `slack`), and on what floor top.
        float target;
        float endX;
        float slack;
        float floorTop;
        // Where a blow strikes her on the way, if anywhere.
        float struckAt = 1e9f;
    };
    static const Case kCases[];
};

// She comes in by a door at x 48 and is sent right.
const WalkShortRunTest::Case WalkShortRunTest::kCases[] = {
    // The right wall's face at x 228: her front stops there.
    {"PastAWall", [](ValueMap&) {}, 400, 228 - GameRoom::kHeroineWidth / 2, 1, kFixtureFloorTop},
    // No floor from x 96 to 144: she stops with her back foot on the edge.
    {"OverAGap", [](ValueMap& objects) { objects.erase("floorMiddle"); }, 200, 96 + GameRoom::kHeroineWidth / 2, 1,
     kFixtureFloorTop},
    // A breakable block 24 px wide standing at x 150 on the floor, which only the physics knows of.
    {"IntoABlock",
     [](ValueMap& objects) {
         objects["block"] = Value(ValueMap{{"Type", Value("Common")},
                                           {"EditorName", Value("destructible_big")},
                                           {"ID", Value(9020)},
                                           {"Position", Value("{150,36}")}});
     },
     200, 150 - 12 - GameRoom::kHeroineWidth / 2, 2, kFixtureFloorTop},
    // The floor right of x 144 a tile lower: a step down is no ledge, and the walk goes on.
    {"DownAStep", [](ValueMap& objects) { objects["floorRight"] = Value(piece(9002, 192, 6, 8, 1)); }, 200, 200, 0.5f,
     12},
    // A blow throws her up on the way: she lands and walks on to the end.
    {"AfterABlow", [](ValueMap&) {}, 180, 180, 0.5f, kFixtureFloorTop, 100},
};

TEST_P(WalkShortRunTest, EndsWhereSheIsStoppedWithItsArrival) {
    const Case& c = kCases[GetParam()];
    const std::string start = forestWithFixtureRoom([&](ValueMap& objects) {
        objects["door"] = Value(placed("door_basic", kFixtureDoor, 48, 42));
        c.shape(objects);
    });
    run = startZone(start);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(waitForControl());
    unevenFrames = true;
    throughGladeDoor();
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == kFixtureRoom; }, 40 * 60));
    step(30);
    PlayerObject* her = run->player;
    ASSERT_TRUE(her->body->grounded);

    int arrivals = 0;
    her->walkTo([&] { ++arrivals; }, Vec2(c.target, her->getPositionY()));
    WalkWatch walk;
    std::string wrong;
    bool struck = false;
    for (int frame = 0; frame < 10 * 60 && her->isWalkingTo() && wrong.empty(); ++frame) {
        if (her->getPositionX() >= c.struckAt && !struck) {
            her->takeHit(1);
            ASSERT_TRUE(her->hurt);
            struck = true;
        }
        wrong = walk.watch(her, stepUneven());
    }
    EXPECT_EQ(wrong, "");
    EXPECT_FALSE(her->isWalkingTo());
    EXPECT_EQ(arrivals, 1);
    // Where it ended she stands, on the floor she walked, and stays.
    step(30);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(her->body->grounded);
    EXPECT_NEAR(her->getPositionX(), c.endX, c.slack);
    EXPECT_NEAR(her->collider->getRect().getMinY(), c.floorTop, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkShortRunTest, testing::Range(0, int(std::size(WalkShortRunTest::kCases))),
                         [](const testing::TestParamInfo<int>& info) { return WalkShortRunTest::kCases[info.param].name; });

} // namespace
