// The crystal egg in a real run: standing by it starts the show only on the ground and inside its
// reach; the show ends in the library with the egg owned, and the egg stays taken after a save and
// a continue. A taken egg's sprite leaves with nothing running on it.
#include "GameRunFixture.h"

#include "core/ItemKinds.h"
#include "core/SaveSlots.h"
#include "events/CristalEgg.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

constexpr int kEggRoom = 2, kEggDoor = 30, kEggId = 31;
constexpr int kYellow = 2;

class CristalEggRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        run = startZone("eggs");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        // The shrine's alcove, where the yellow egg waits.
        run->goToMap("", kEggRoom, kEggDoor);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == kEggRoom; }, 900));
        egg = egg_();
        ASSERT_NE(egg, nullptr);
    }
    static CristalEgg* egg_() { return dynamic_cast<CristalEgg*>(ObjectRegistry::findObjectByName("CristalEgg")); }
    bool settled() const { return !run->mapTransition && run->player->controllable && !run->player->inCutscene; }
    std::string mapNow() const { return run->map ? run->map->getFileName() : std::string(); }
    // Puts her at dx from the egg, dy above the floor, and lets one second go by.
    void placeBy(float dx, float dy) {
        const float floorY = egg->getPosition().y - egg->objectSize.height / 2 + run->player->objectSize.height / 2;
        run->player->setObjectPosition(Vec2(egg->getPosition().x + dx, floorY + dy + 0.01f));
        run->player->syncPosition();
    }
    // Whether the show has taken her over.
    bool showStarted() const { return run->player->inCutscene; }

    Brambleway* run = nullptr;
    CristalEgg* egg = nullptr;
};

TEST_F(CristalEggRunTest, TheShowStartsOnlyOnTheGroundWithinReach) {
    ASSERT_EQ(CristalEgg::eggIndex(egg->data["EditorName"].asString()), kYellow);
    // Only the exact names own an item; a longer name is an egg that gives nothing.
    EXPECT_EQ(CristalEgg::eggIndex("egg_blue"), 0);
    EXPECT_EQ(CristalEgg::eggIndex("egg_red"), 3);
    EXPECT_EQ(CristalEgg::eggIndex("egg_blue_shard"), -1);
    const float halfWidth = run->player->triggerCollider->getRect().size.width / 2;
    struct Case {
        const char* what;
        float dx, dy;
        bool starts;
    };
    // The reach runs 32 pixels right of the egg but only 12 to its left.
    const Case cases[] = {
        {"high in the air over it", 0, 60, false},
        {"left, out of the narrow side", -12 - halfWidth - 2, 0, false},
        {"right, 28 pixels off", 28, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeBy(c.dx, c.dy);
        step(c.dy > 0 ? 5 : 20);
        EXPECT_EQ(showStarted(), c.starts);
    }
    // She walks up to it.
    ASSERT_TRUE(stepUntil([&] { return !run->player->isWalkingTo(); }, 300));
    EXPECT_FLOAT_EQ(run->player->getPosition().x, egg->getPosition().x);
}

TEST_F(CristalEggRunTest, ATakenEggIsOwnedAndStaysTakenAfterSaveAndContinue) {
    const int slot = 1;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    currentSaveSlot = slot;
    Interface::setItemCount(ItemEgg, kYellow, 0);
    placeBy(10, 0);
    ASSERT_TRUE(stepUntil([&] { return showStarted(); }, 30));
    // The whole show, up to the white cover.
    ASSERT_TRUE(stepUntil([&] { return egg->done; }, 1500));
    EXPECT_EQ(Interface::itemCount(ItemEgg, kYellow), 1);
    EXPECT_EQ(egg->sprite, nullptr);
    // Saved here, under the white cover: a continue comes back to the shrine.
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    ValueMap& room = run->progress["eggs.plist"].asValueMap()["Room_" + std::to_string(kEggRoom)].asValueMap();
    EXPECT_TRUE(room["Object_" + std::to_string(kEggId)].asValueMap()["Done"].asBool());
    // Then on to the library, where she takes back control.
    ASSERT_TRUE(stepUntil([&] { return mapNow() == "biblioin.plist"; }, 300));
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 1200));

    forgetTheRun();
    run = startZone("continue" + std::to_string(slot));
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(mapNow(), "eggs.plist");
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    run->goToMap("", kEggRoom, kEggDoor);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == kEggRoom; }, 900));
    CristalEgg* taken = egg_();
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->done);
    EXPECT_EQ(taken->sprite, nullptr);
    EXPECT_EQ(Interface::itemCount(ItemEgg, kYellow), 1);
    egg = taken;
    placeBy(0, 0);
    step(30);
    EXPECT_FALSE(showStarted());
}

TEST_F(CristalEggRunTest, TakingAnEggSetsTheCountAndStopsWhatRanOnItsSprite) {
    Interface::setItemCount(ItemEgg, kYellow, 1);
    placeBy(0, 0);
    ASSERT_TRUE(stepUntil([&] { return showStarted() && !run->player->isWalkingTo(); }, 120));
    step(30); // the rise and the sparkles are running on it
    Sprite* body = egg->sprite;
    ASSERT_NE(body, nullptr);
    ASSERT_GT(body->getNumberOfRunningActions(), 0);
    body->retain();
    egg->giveEgg();
    EXPECT_EQ(egg->sprite, nullptr);
    EXPECT_EQ(body->getParent(), nullptr);
    EXPECT_EQ(body->getNumberOfRunningActions(), 0);
    body->release();
    // Set, not added to.
    EXPECT_EQ(Interface::itemCount(ItemEgg, kYellow), 1);
}

} // namespace
