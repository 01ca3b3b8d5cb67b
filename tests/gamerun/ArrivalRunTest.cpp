// Where a zone sets her down, nothing hurts her while she gets her bearings: each zone of the level
// selection, entered at its start and then continued from a save made there (the map's respawn
// point), costs her no heart in twenty seconds of standing still.
#include "GameRunFixture.h"

#include "core/SaveSlots.h"
#include "support/TempFolder.h"
#include "ui/LevelSelection.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class ArrivalRunTest : public GameRunTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    // Another process: nothing left of the last run but its save files.
    void forgetTheRun() {
        director()->reset();
        destroyListedObjects();
        resetRunState();
        GameMap::applyMapStartData = true;
        PhysicEngine::getInstance()->init(); // its step was unscheduled with the rest
    }
    // Twenty seconds from the moment she has control; what went wrong, or "" when she kept every heart.
    std::string standStill(Brambleway* run) {
        if (!run) return "the run did not start";
        if (!stepUntil([&] { return run->player->controllable && !run->mapTransition; }, 40 * 60))
            return "she never got control";
        const int life = Interface::life;
        const int room = run->map->currentRoom->roomId;
        const Vec2 at = run->player->getPosition();
        step(20 * 60);
        if (Interface::life >= life && !run->player->dying) return "";
        return "lost " + std::to_string(life - Interface::life) + " life in room " + std::to_string(room) +
               " standing at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
    }

    static constexpr int kSlot = 0;
    TempFolder folder;
};

TEST_P(ArrivalRunTest, TheZoneStartAndItsRespawnPointLetHerStandUnhurt) {
    Brambleway* run = startZone(GetParam());
    ASSERT_EQ(standStill(run), "") << "at the start";
    // A save anywhere in the map continues at its respawn point.
    FileUtils::getInstance()->removeFile(saveSlotPath(kSlot));
    currentSaveSlot = kSlot;
    run->storeProgress();
    run->saveGame();
    forgetTheRun();
    EXPECT_EQ(standStill(startZone("continue" + std::to_string(kSlot))), "") << "at the respawn point";
}

INSTANTIATE_TEST_SUITE_P(EveryZone, ArrivalRunTest, ::testing::ValuesIn(LevelSelection::zoneNameList()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
