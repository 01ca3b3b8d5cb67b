// Where a zone sets her down, nothing hurts her while she gets her bearings: each zone of the level
// selection, entered at its start, continued from a save made there (the map's respawn point) and
// brought back there after a fall, costs her no heart in twenty seconds of standing still, and she
// stands on the floor she was set on all that time. Rooms with enemies give her the same twenty
// seconds at the doors she comes in by, whatever their enemies draw.
#include "GameRunFixture.h"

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

#include <ostream>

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
    Interface::life = 0;
    run->player->die();
    auto* menu = dynamic_cast<DeathMenu*>(run->getChildByTag(DeathMenu::kTag));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(stepUntil([&] { return menu->isInputEnabled(); }, 20 * 60));
    ASSERT_EQ(menu->getSelectedIndex(), DeathMenu::EntryContinue);
    press(Key::L);
    ASSERT_TRUE(stepUntil([&] { return !run->getChildByTag(DeathMenu::kTag); }, 10 * 60));
    EXPECT_EQ(standStill(respawnIsMarker()), "") << "back at the respawn point after a fall";
    EXPECT_NEAR(arrivedAt.x, point.x, 1);
    // A marker sets her on its floor both times; from a start point she may still be landing.
    if (respawnIsMarker()) {
        EXPECT_NEAR(arrivedAt.y, point.y, 1);
    }
}

// A door that leads into a room with enemies, from another room of the zone (or another zone),
// and the room it stands in.
struct ArrivalDoor {
    const char* name;
    const char* zone;
    int room;
    int door;
};
// Named so in the test list.
void PrintTo(const ArrivalDoor& door, std::ostream* os) { *os << door.name; }

class DoorArrivalRunTest : public ArrivalRun, public ::testing::WithParamInterface<ArrivalDoor> {};

TEST_P(DoorArrivalRunTest, ItsEnemiesLeaveHerBeAtTheDoorWhateverTheyDraw) {
    // The enemies' moves, turns, guards and shots are all drawn: each seed plays another room.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        if (run) forgetTheRun();
        run = startZone(GetParam().zone);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(waitForControl());
        run->goToMap("", GetParam().room, GetParam().door);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        auto* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(GetParam().door));
        ASSERT_NE(door, nullptr);
        const int life = Interface::life;
        GameRandom::seed(seed);
        // As the door itself sends her.
        run->goToMap(door->getLinkedMap(), door->linkedRoom, door->linkedDoor);
        EXPECT_EQ(standStill(true), "") << "with draws seeded " << seed;
        // Nor a blow while she walked out of the door, before she had control.
        EXPECT_EQ(Interface::life, life) << "with draws seeded " << seed;
    }
}

// The glade's blobs, the swamp's acid frog and dark blobs at the landing's far door, the volcano
// hall's double spike at the door from the gallery, and the den's skull shells and red mouth at
// both its doors.
INSTANTIATE_TEST_SUITE_P(RoomsWithEnemies, DoorArrivalRunTest,
                         ::testing::Values(ArrivalDoor{"gladeFromTheHollow", "forest", 1, 2},
                                           ArrivalDoor{"gladeDownFromTheLedge", "forest", 2, 23},
                                           ArrivalDoor{"swampLandingFromTheGrotto", "swamp", 1, 301},
                                           ArrivalDoor{"volcanoHallFromTheGallery", "volcano", 1, 31},
                                           ArrivalDoor{"volcanoDenFromTheGallery", "volcano", 1, 32},
                                           ArrivalDoor{"volcanoDenFromTheCave", "cave", 0, 304}),
                         [](const ::testing::TestParamInfo<ArrivalDoor>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryZone, ArrivalRunTest, ::testing::ValuesIn(LevelSelection::zoneNameList()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
