// The arena of the forest cave in a real run: stepping into its area shuts both barriers, and they
// open on the third blob beaten in the room and not before; kills made before she steps in count;
// an arena without a positive target never shuts her in.
#include "GameRunFixture.h"

#include "actors/Ennemi.h"
#include "events/KillEnnemiesEvent.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class ArenaRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        run = startZone("forestcave");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 600));
        run->goToMap("", 1, 5);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
        arena = dynamic_cast<KillEnnemiesEvent*>(run->map->currentRoom->findObjectByName("KillEnnemiesEvent"));
        ASSERT_NE(arena, nullptr);
        for (GameObject* door : run->map->currentRoom->findObjectsByType("MagicalDoor"))
            doors.push_back(dynamic_cast<MagicalDoor*>(door));
        ASSERT_EQ(doors.size(), 2u);
        for (GameObject* blob : run->map->currentRoom->findObjectsByType("Ennemi"))
            blobs.push_back(dynamic_cast<Ennemi*>(blob));
        ASSERT_EQ(blobs.size(), 3u);
    }
    bool settled() const { return !run->mapTransition && run->player->controllable && !run->player->inCutscene; }
    // She walks in: placed on the floor inside the area, beside the entrance barrier.
    void stepIn() {
        PlayerObject* heroine = run->player;
        heroine->setObjectPosition(Vec2(arena->getPositionX() - 120, heroine->getPositionY()));
        heroine->syncPosition();
        step(20);
    }
    void kill(int index) {
        blobs[index]->deathSequence();
        step(10);
    }
    bool shut() const {
        for (MagicalDoor* door : doors)
            if (!door->closed || !door->collider->enabled) return false;
        return true;
    }
    bool open() const {
        for (MagicalDoor* door : doors)
            if (door->closed || door->collider->enabled) return false;
        return true;
    }

    Brambleway* run = nullptr;
    KillEnnemiesEvent* arena = nullptr;
    std::vector<MagicalDoor*> doors;
    std::vector<Ennemi*> blobs;
};

TEST_F(ArenaRunTest, BarriersShutOnEntryAndOpenOnTheThirdKill) {
    EXPECT_EQ(arena->killsCount, 3);
    EXPECT_TRUE(open());
    stepIn();
    EXPECT_TRUE(shut());
    kill(0);
    kill(1);
    EXPECT_TRUE(shut());
    EXPECT_FALSE(arena->done);
    kill(2);
    EXPECT_TRUE(open());
    EXPECT_TRUE(arena->done);
    // Won for good: standing in the area again shuts nothing.
    arena->reset();
    step(20);
    EXPECT_TRUE(open());
}

TEST_F(ArenaRunTest, KillsBeforeSheStepsInCount) {
    kill(0);
    kill(1);
    EXPECT_TRUE(open());
    stepIn();
    EXPECT_TRUE(shut());
    // Back in the room while the fight runs: shut again, with the same two barriers only.
    arena->reset();
    step(5);
    EXPECT_EQ(arena->doors.size(), 2u);
    kill(2);
    EXPECT_TRUE(open());
}

// A target no kill can reach (none, zero or below) would trap her: the arena is over at once.
TEST_F(ArenaRunTest, ArenaWithoutAPositiveTargetNeverShuts) {
    for (int target : {0, -2}) {
        SCOPED_TRACE(target);
        arena->killsCount = target;
        arena->armed = true;
        arena->done = false;
        stepIn();
        EXPECT_TRUE(open());
        EXPECT_TRUE(arena->done);
        run->player->setObjectPosition(Vec2(40, run->player->getPositionY()));
        run->player->syncPosition();
        step(5);
    }
    ValueMap noTarget{{"Position", Value("{0, 0}")}, {"SpriteSize", Value("{10, 10}")}};
    KillEnnemiesEvent* bare = KillEnnemiesEvent::create(noTarget);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->killsCount, 0);
}

} // namespace

namespace {

// The marker above the arena: found by its id where the map put it, and it stays there.
TEST_F(ArenaRunTest, MarkerGivesItsMapPositionById) {
    GameObject* marker = ObjectRegistry::findObjectById(13);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getPosition(), Vec2(240, 200));
    step(60);
    EXPECT_EQ(marker->getPosition(), Vec2(240, 200));
    EXPECT_EQ(marker->sprite, nullptr);
    EXPECT_EQ(marker->triggerCollider, nullptr);
}

} // namespace
