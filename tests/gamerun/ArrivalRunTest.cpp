// Where a zone sets her down, nothing hurts her while she gets her bearings: each zone of the level
// selection, entered at its start, continued from a save made there (the map's respawn point) and
// brought back there after a fall, costs her no heart in twenty seconds of standing still, and she
// stands on the floor she was set on all that time. Every door of every map gives her the same
// twenty seconds where it sets her down, whatever the room's enemies draw; a room she walks into a
// fight in, its first five.
#include "GameRunFixture.h"
#include "MapDoors.h"

#include "actors/ArenaLock.h"
#include "core/SaveSlots.h"
#include "physics/RigidBody.h"
#include "support/TempFolder.h"
#include "ui/DeathMenu.h"
#include "ui/LevelSelection.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"
#include "world/RepopArea.h"

#include <gtest/gtest.h>

#include <string>

USING_NS_CC;

namespace {

class ArrivalRun : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    // Twenty seconds from the moment she has control (where she then stood: `arrivedAt`); what went
    // wrong, or "" when she kept every heart and stands on a floor, the very one her feet were
    // `placed` on when a marker set her down.
    std::string standStill(bool placed) {
        if (!run) return "the run did not start";
        if (!stepUntil([&] { return run->player->controllable && !run->mapTransition; }, 40 * 60))
            return "she never got control";
        const int life = Interface::life;
        const int room = run->map->currentRoom->roomId;
        const Vec2 at = arrivedAt = run->player->getPosition();
        step(20 * 60);
        const std::string where = " in room " + std::to_string(room) + " standing at " + std::to_string(int(at.x)) +
                                  "," + std::to_string(int(at.y));
        if (Interface::life < life || run->player->dying)
            return "lost " + std::to_string(life - Interface::life) + " life" + where;
        // A marker set too low puts her feet inside the floor, and she drops through it.
        if (!run->player->body->grounded || (placed && run->player->getPositionY() < at.y - 1))
            return "she is not on the floor" + where + " but at " + std::to_string(int(run->player->getPositionX())) +
                   "," + std::to_string(int(run->player->getPositionY()));
        return "";
    }

    // Whether the map's respawn point is a marker, which sets her feet where its foot is; a start
    // point stands her on the floor it finds under its beam.
    bool respawnIsMarker() const {
        return dynamic_cast<RepopArea*>(ObjectRegistry::findObjectById(run->map->repopObjectId)) != nullptr;
    }

    static constexpr int kSlot = 0;
    // Draws per door; seconds she stands still at a door's arrival, or in a room with a fight.
    static constexpr uint32_t kDraws = 8;
    static constexpr int kStillTime = 20;
    static constexpr int kFightGrace = 5;
    TempFolder folder;
    Vec2 arrivedAt;
};

class ArrivalRunTest : public ArrivalRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(ArrivalRunTest, TheZoneStartAndItsRespawnPointLetHerStandUnhurt) {
    run = startZone(GetParam());
    // The start may drop her in from above the floor.
    ASSERT_EQ(standStill(false), "") << "at the start";
    // A save anywhere in the map continues at its respawn point.
    FileUtils::getInstance()->removeFile(saveSlotPath(kSlot));
    currentSaveSlot = kSlot;
    run->storeProgress();
    run->saveGame();
    forgetTheRun();
    run = startZone("continue" + std::to_string(kSlot));
    ASSERT_EQ(standStill(respawnIsMarker()), "") << "at the respawn point";
    const Vec2 point = arrivedAt;
    // Fallen there, the death menu's Continue brings her back to the same point.
    ASSERT_EQ(dieAndContinue(), "");
    EXPECT_EQ(standStill(respawnIsMarker()), "") << "back at the respawn point after a fall";
    EXPECT_NEAR(arrivedAt.x, point.x, 1);
    // A marker sets her on its floor both times; from a start point she may still be landing.
    if (respawnIsMarker()) {
        EXPECT_NEAR(arrivedAt.y, point.y, 1);
    }
}

class DoorArrivalRunTest : public ArrivalRun, public ::testing::WithParamInterface<MapDoor> {
protected:
    // A room where she walks into a fight: its boss, or an arena that shuts its doors on her.
    bool roomHoldsAFight() const {
        for (GameObject* object : run->map->currentRoom->objects)
            if (!object->destroyed && (object->isType("Boss") || object->isType("BossRoomEvent") ||
                                       dynamic_cast<ArenaLock*>(object)))
                return true;
        return false;
    }
    // She is at the door in its room, with all her hearts: in control once she has walked out of it,
    // or still carried where a room takes her on at once (the dark shaft's fall).
    std::string standAtTheDoor() {
        const MapDoor& door = GetParam();
        if (!run || run->player->dying || Interface::life <= 0 || run->getChildByTag(DeathMenu::kTag)) {
            if (run) forgetTheRun();
            run = startZone(door.map);
            if (!run) return "the map did not start";
            if (!waitForControl(40 * 60)) return "she never got control at the map's start";
        }
        run->goToMap(door.map, door.room, door.wayIn >= 0 ? door.wayIn : door.door);
        if (!stepUntil([&] { return !run->mapTransition; }, 40 * 60)) return "the way to the door never ended";
        // A fight's room she leaves as soon as she is in it: its blows are not the next room's.
        if (!roomHoldsAFight()) stepUntil([&] { return settled(); }, 3 * 60);
        if (run->map->currentRoom->roomId != door.room) return "she is not in the door's room";
        PlayerObject::restoreFullLife();
        return "";
    }
};

TEST_P(DoorArrivalRunTest, WhereTheDoorSetsHerDownNothingHurtsHerWhileSheGetsHerBearings) {
    const MapDoor& param = GetParam();
    // The enemies' moves, turns, guards and shots are all drawn: each seed plays another room.
    for (uint32_t seed = 1; seed <= kDraws; ++seed) {
        ASSERT_EQ(standAtTheDoor(), "") << "with draws seeded " << seed;
        auto* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(param.door));
        ASSERT_NE(door, nullptr);
        GameRandom::seed(seed);
        // As her touch sends her through it.
        ASSERT_TRUE(run->player->onDoorTouched);
        const GameMap* leftMap = run->map;
        const GameRoom* leftRoom = run->map->currentRoom;
        if (door->needsAction == 0 && !settled()) {
            // An exit in a room that carries her on (the bottom of the dark shaft) takes her as she
            // is carried onto it: she comes into the room by its other door and is carried there.
            MapTP* way = nullptr;
            for (GameObject* object : leftRoom->objects)
                if (auto* other = dynamic_cast<MapTP*>(object))
                    if (other != door && other->linkedRoom >= 0 && other->linkedDoor >= 0) way = other;
            ASSERT_NE(way, nullptr) << "no other way into the room of an exit she cannot stand at";
            run->goToMap(param.map, param.room, way->id);
            ASSERT_TRUE(stepUntil([&] { return !run->mapTransition; }, 40 * 60));
            leftRoom = run->map->currentRoom;
        } else {
            run->player->onDoorTouched(door);
            ASSERT_TRUE(run->mapTransition) << "the door did not take her";
        }
        // What the room she leaves does to her in the fade is that room's doing; from here on, the
        // room she comes into.
        ASSERT_TRUE(stepUntil([&] { return run->map != leftMap || run->map->currentRoom != leftRoom; }, 40 * 60))
            << "the door did not take her";
        const int life = Interface::life;
        if (!stepUntil([&] { return run->player->controllable && !run->mapTransition; }, 40 * 60)) {
            ADD_FAILURE() << "she never got control after the door, with draws seeded " << seed;
            continue;
        }
        // Nor a blow while she walked out of the door, before she had control.
        EXPECT_EQ(Interface::life, life) << "hurt coming out, with draws seeded " << seed;
        const int room = run->map->currentRoom->roomId;
        const std::string where = " in " + run->map->getMapName() + " room " + std::to_string(room) + " at " +
                                  std::to_string(int(run->player->getPositionX())) + "," +
                                  std::to_string(int(run->player->getPositionY()));
        // Walked into a fight, she has the first seconds of it to herself.
        const int frames = (roomHoldsAFight() ? kFightGrace : kStillTime) * 60;
        int lostAt = -1;
        for (int frame = 0; frame < frames && lostAt < 0; ++frame) {
            step();
            if (Interface::life < life || run->player->dying) lostAt = frame;
        }
        EXPECT_LT(lostAt, 0) << "lost " << life - Interface::life << " half hearts within " << lostAt / 60 + 1
                             << " s" << where << ", with draws seeded " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDoorOfEveryMap, DoorArrivalRunTest, ::testing::ValuesIn(doorsOfTheMaps()),
                         [](const ::testing::TestParamInfo<MapDoor>& info) { return mapDoorCaseName(info.param); });

INSTANTIATE_TEST_SUITE_P(EveryZone, ArrivalRunTest, ::testing::ValuesIn(LevelSelection::zoneNameList()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
