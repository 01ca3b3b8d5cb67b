// How a run starts her: a zone opened from the level selection gives what its start block names,
// and a continued save brings back her gear and puts her where she saved, on her feet.
#include "GameRunFixture.h"

#include "events/StartingGame.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "shell/Game.h"
#include "core/ResourceArchives.h"
#include "core/SaveSlots.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

// These tests start runs through the fixture and then read the state a start leaves behind: the
// inventory and heart counts, the texture her sprite is drawn with, and the start point found in
// the object registry. Much of that state is global and outlives a run, so tests that start more
// than one run call forgetTheRun between them. The save tests play one run, store and save it,
// forget it, then start a second from the same slot and compare.
USING_NS_CC;

namespace {

class RunStartTest : public GameRunTest {
protected:
    // Looks the object up afresh on each call, so call it again after starting another run instead
    // of keeping the old pointer. Null when there is no such object or it has another type.
    static StartingGame* startPoint() {
        return dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
    }
    // Her sheet is read from the batch node that holds her sprite. The tests compare the result by
    // pointer with getTextureFromArchive, so they rely on one sheet name giving one shared
    // texture.
    static Texture2D* batchTexture(PlayerObject* heroine) {
        auto* batch = dynamic_cast<SpriteBatchNode*>(heroine->sprite->getParent());
        return batch ? batch->getTexture() : nullptr;
    }
};

TEST_F(RunStartTest, AZoneGivesTheSkillsHeartsAndGearOfItsStartBlock) {
    struct Zone {
        const char* name;
        bool doubleJump, wallJump;
        int hearts;
        const char* sheet;
    };
    const Zone zones[] = {
        {"QuickTest", false, false, 5, "playerSpriteSheet_armor0_sword0.png"},
        {"forest", false, true, 5, "playerSpriteSheet_armor0_sword0.png"},
        {"volcano", true, true, 8, "playerSpriteSheet_armor1_sword1.png"},
    };
    for (const Zone& zone : zones) {
        SCOPED_TRACE(zone.name);
        forgetTheRun();
        Brambleway* run = startZone(zone.name);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(Inventory::getItemCount(ItemSkill, SkillDoubleJump), zone.doubleJump ? 1 : 0);
        EXPECT_EQ(Inventory::getItemCount(ItemSkill, SkillWallJump), zone.wallJump ? 1 : 0);
        EXPECT_EQ(Inventory::getItemCount(ItemSkill, SkillBuoy), 0);
        EXPECT_EQ(Interface::heartContainers, zone.hearts);
        // Life counts half hearts: 5 containers give 10, 8 give 16.
        EXPECT_EQ(Interface::life, 2 * zone.hearts);
        EXPECT_EQ(batchTexture(run->player), getTextureFromArchive("player.dat", zone.sheet));

        // The start point counts as reached: no drop-in show, her control stays hers.
        StartingGame* point = startPoint();
        ASSERT_NE(point, nullptr);
        EXPECT_TRUE(point->arrived);
        // Sixty steps give her time to land before the ground and control checks.
        step(60);
        EXPECT_TRUE(run->player->body->grounded);
        EXPECT_TRUE(run->player->controllable);
        EXPECT_GT(point->glow->getOpacity(), 0);
    }
}

TEST_F(RunStartTest, ARunStartsWithAnEmptyVigorGaugeThatRefillsInFiveSeconds) {
    // What a finished run left behind.
    vigorFillTime = 2.5f;
    // Both values differ from the expected 5 and 0, so leftovers cannot pass for a reset.
    vigorTimer = 2.0f;
    Interface::setItemCount(ItemSword, 1, 1);
    // Created directly and never stepped here, so the timer is read before this test advances any
    // frame.
    Brambleway* run = Brambleway::create("QuickTest");
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(vigorFillTime, 5.0f);
    EXPECT_FLOAT_EQ(vigorTimer, 0.0f);
    EXPECT_EQ(Inventory::getItemCount(ItemSword, 1), 0);
}

TEST_F(RunStartTest, AContinuedSaveShowsTheTunicAndSwordSheOwned) {
    const int slot = 2;
    // An earlier save in this slot must not leak into the new run.
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    Brambleway* run = startZone("new" + std::to_string(slot));
    ASSERT_NE(run, nullptr);
    const std::string plain = "playerSpriteSheet_armor0_sword0.png";
    Inventory::addItem(ItemTunic, 1, 1);
    // With tunics 1 and 3 owned the higher one shows. Sheet numbers run one below the item's
    // index: tunic 3 gives armor2, sword 2 gives sword1.
    Inventory::addItem(ItemTunic, 3, 1);
    Inventory::addItem(ItemSword, 2, 1);
    run->storeProgress();
    run->saveGame();

    forgetTheRun();
    Brambleway* again = startZone("continue" + std::to_string(slot));
    ASSERT_NE(again, nullptr);
    Texture2D* shown = batchTexture(again->player);
    // A null texture would differ from the plain sheet and satisfy the last check for nothing.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, getTextureFromArchive("player.dat", "playerSpriteSheet_armor2_sword1.png"));
    EXPECT_NE(shown, getTextureFromArchive("player.dat", plain));
}

TEST_F(RunStartTest, ContinuingAtTheStartPointStandsHerOnTheFloorUnderIt) {
    const int slot = 0;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    Brambleway* run = startZone("QuickTest");
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->map->repopObjectId, startPoint()->id); // the zone respawns at its start point
    // The zone was started by name, not by slot, so the slot to save into is set by hand.
    currentSaveSlot = slot;
    run->storeProgress();
    run->saveGame();

    forgetTheRun();
    Brambleway* again = startZone("continue" + std::to_string(slot));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->map->getFileName(), "QuickTest.plist");
    StartingGame* point = startPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->arrived); // reached: no drop-in from the start point

    // Right under the start point, her feet on the floor's top (the room's two bottom rows).
    PlayerObject* heroine = again->player;
    const float floorTop = 24;
    EXPECT_FLOAT_EQ(heroine->getPosition().x, point->getPosition().x);
    // Her position is her centre, so half her height below it are her feet.
    EXPECT_NEAR(heroine->getPosition().y - heroine->objectSize.height / 2, floorTop, 0.01f);
    // Taken before any further step, to show that she neither drops nor is pushed out of the floor
    // afterwards.
    const Vec2 placed = heroine->getPosition();
    step(60);
    EXPECT_TRUE(heroine->body->grounded);
    EXPECT_NEAR(heroine->getPosition().y, placed.y, 0.5f);
    EXPECT_GE(heroine->collider->getRect().getMinY(), floorTop - 0.01f);
    EXPECT_TRUE(heroine->controllable);
}

} // namespace
