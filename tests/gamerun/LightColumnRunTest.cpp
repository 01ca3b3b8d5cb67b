// The light columns over the start points and the teleporter pads, in the zones that have them:
// each one's rays end on the floor the heroine stands on under it, neither sunk into the ground nor
// stopping in mid-air; and a start point she is brought back to after a fall is lit as at the start.
#include "GameRunFixture.h"

#include "events/StartingGame.h"
#include "events/Teleporter.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "support/TempFolder.h"
#include "ui/DeathMenu.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <algorithm>
#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// Where the lowest of a column's rays ends, in the room.
float columnFoot(Sprite* column) {
    float foot = column->getPositionY();
    for (Node* ray : column->getChildren())
        foot = std::min(foot, column->getPositionY() + ray->getPositionY() - ray->getContentSize().height / 2);
    return foot;
}

struct Zone {
    const char* map;
    bool pad;
};

class LightColumnRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<Zone> {
protected:
    float feet() const { return run->player->getPositionY() - run->player->objectSize.height / 2; }
};

TEST_P(LightColumnRunTest, EachColumnEndsOnTheFloorUnderIt) {
    run = startZone(GetParam().map);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->player->body->grounded; }, 900));
    step(5);

    auto* start = dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->glow, nullptr);
    // She came down the start point's beam and stands where it meets the floor.
    EXPECT_NEAR(run->player->getPositionX(), start->getPositionX(), 12.0f);
    EXPECT_NEAR(columnFoot(start->glow), feet(), 1.5f) << "the start light, in " << GetParam().map;

    if (!GetParam().pad) return;
    auto* pad = dynamic_cast<Teleporter*>(ObjectRegistry::findObjectByName("Teleporter"));
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(pad->lightColumn, nullptr);
    run->player->setObjectPosition(Vec2(pad->getPositionX(), pad->getPositionY() + 20));
    run->player->syncPosition();
    ASSERT_TRUE(stepUntil([&] { return run->player->body->grounded; }, 120));
    step(2);
    EXPECT_NEAR(columnFoot(pad->lightColumn), feet(), 1.5f) << "the pad's light, in " << GetParam().map;
}

INSTANTIATE_TEST_SUITE_P(Zones, LightColumnRunTest,
                         ::testing::Values(Zone{"forest", true}, Zone{"swamp", true}, Zone{"snow", true},
                                           Zone{"volcano", true}, Zone{"snowcave", false},
                                           // a platform's end touches the side of the start's column
                                           Zone{"catacombs", false}),
                         [](const ::testing::TestParamInfo<Zone>& info) { return std::string(info.param.map); });

// Zones whose respawn point is their start point, which leads back to the library.
class StartLightAfterAFallRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    StartingGame* startPoint() const {
        return dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
    }
    TempFolder folder;
};

TEST_P(StartLightAfterAFallRunTest, TheDeathMenusContinueBringsHerBackUnderALitColumn) {
    run = startZone(GetParam());
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->player->body->grounded; }, 900));
    step(4 * 60);
    ASSERT_NE(startPoint(), nullptr);
    ASSERT_NE(startPoint()->glow, nullptr);
    const GLubyte lit = startPoint()->glow->getOpacity();
    ASSERT_EQ(lit, GLubyte(StartingGame::kGlowOpacity)) << "at the zone's start";

    ASSERT_EQ(dieAndContinue(), "");
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 20 * 60));
    ASSERT_EQ(run->map->currentRoom->roomId, run->map->repopRoomId);
    StartingGame* start = startPoint();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->id, run->map->repopObjectId) << "her respawn point is not the start point";
    step(4 * 60);
    ASSERT_NE(start->glow, nullptr);
    EXPECT_EQ(start->glow->getOpacity(), lit) << "the column is dark after the Continue";
    EXPECT_TRUE(start->prompt.isShown());
}

INSTANTIATE_TEST_SUITE_P(Zones, StartLightAfterAFallRunTest, ::testing::Values("eggs", "starroad"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
