// Pick-ups in a real run of the forest: marbles fill her purse (not while fresh, five for a big
// one), life orbs heal her by their size and her tunics, the glade's berry counts once and stays
// taken after a save, a firefly caught with its word counts once and comes back caught, a blob's
// loot is a marble she can take, marbles go with the room they lie in, and a flower hears its word
// within reach and turns to fire, melting the iced door beside it.
#include "GameRunFixture.h"

#include "core/ItemKinds.h"
#include "core/SaveSlots.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "effects/SpriteBatchShader.h"
#include "enemies/AcidBlob.h"
#include "objects/Bille.h"
#include "objects/CollectiblePickups.h"
#include "objects/DoorIced.h"
#include "objects/Flower.h"
#include "objects/LifeOrb.h"
#include "objects/Luciole.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// The glade's berry and the hollow's frost flower and firefly, by their map ids.
constexpr int kBerryId = 30, kFrostFlowerId = 33, kFireflyId = 34, kIcedDoorId = 38;

class PickupRunTest : public KeyboardRunTest {
protected:
    PlayerObject* forestHeroine() { return heroineInControl("forest"); }
    // Puts her where the object is, standing still, and lets the contacts run.
    void standOn(GameObject* object, int frames = 3) {
        run->player->setObjectPosition(object->getPosition());
        run->player->body->velocity = Vec2::ZERO;
        step(frames);
    }
    void typeRune(int rune) {
        Musicom* board = Musicom::getInstance();
        while (board->cursorIndex != rune)
            press(Key::RightArrow);
        press(Key::L);
        step(40);
    }
    // The hollow, next to the glade: its flowers and its firefly.
    void toHollow() {
        run->changeMap("", 1, 2); // as through the glade's door, the rooms' states kept
        waitForControl(300);
        run->player->setObjectPosition(Vec2(300, 70));
        step(30);
    }
    template <class T> static T* byId(int id) { return dynamic_cast<T*>(ObjectRegistry::findObjectById(id)); }
    static int purse() { return Interface::itemCount(ItemPurse, 0); }
};

TEST_F(PickupRunTest, MarblesFillThePurseOnceTheyCanBeTaken) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    const int before = purse();

    Bille* small = Bille::createAt(0, 5, heroine->getPosition() + Vec2(0, 20));
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(small->big);
    ASSERT_TRUE(run->map->currentRoom->lighting->hasLight(small->light)) << "a marble glows";
    step(20);
    standOn(small);
    EXPECT_EQ(purse(), before) << "a fresh marble still bouncing cannot be taken";
    step(100);
    standOn(small);
    EXPECT_EQ(purse(), before + 1);
    EXPECT_TRUE(small->pickedUp);
    EXPECT_FALSE(run->map->currentRoom->lighting->hasLight(small->light)) << "its light goes with it";
    standOn(small);
    EXPECT_EQ(purse(), before + 1) << "taken once";

    Bille* big = Bille::createAt(101, 5, heroine->getPosition() + Vec2(30, 20));
    ASSERT_TRUE(big->big);
    step(120);
    standOn(big);
    EXPECT_EQ(purse(), before + 6);

    // Two seconds after it was taken a marble is gone from the world.
    step(130);
    EXPECT_TRUE(ObjectRegistry::findObjectsByType("Bille").empty());
}

// A marble still in the air cannot be taken until it has flown 1.3 s; from then on she takes it the
// moment she touches it, though it is still falling.
TEST_F(PickupRunTest, AMarbleInFlightTurnsTakeableAtOneAndAThirdSecondsAndIsTakenInMidAir) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    const int before = purse();
    // High in the open middle of the glade, with room for a long fall.
    Bille* marble = Bille::createAt(0, 5, Vec2(414, 240));
    ASSERT_NE(marble, nullptr);
    for (int frame = 1; frame <= 75; ++frame) {
        step();
        ASSERT_TRUE(marble->body && !marble->body->grounded) << "still flying at frame " << frame;
        ASSERT_FALSE(marble->triggerCollider->enabled) << "takeable at frame " << frame;
    }
    ASSERT_TRUE(stepUntil([&] { return marble->triggerCollider->enabled; }, 10));
    ASSERT_TRUE(marble->body && !marble->body->grounded);
    // She meets it in the air.
    heroine->setObjectPosition(marble->getPosition());
    heroine->body->velocity = Vec2::ZERO;
    step(2);
    EXPECT_TRUE(marble->pickedUp);
    EXPECT_EQ(purse(), before + 1);
}

TEST_F(PickupRunTest, LifeOrbsHealBySizeAndTunicUpToHerHearts) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    const struct {
        bool big;
        bool redTunic, purpleTunic;
        int lifeBefore;
        int lifeAfter;
    } rows[] = {
        {false, false, false, 2, 3}, {true, false, false, 2, 5},  {false, true, true, 2, 5},
        {true, true, true, 2, 7},    {false, false, true, 2, 4}, {true, false, false, 9, 10},
    };
    ASSERT_EQ(Interface::heartContainers, 5);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.big) + std::to_string(row.redTunic) + std::to_string(row.purpleTunic));
        Interface::setItemCount(ItemTunic, 2, row.redTunic ? 1 : 0);
        Interface::setItemCount(ItemTunic, 3, row.purpleTunic ? 1 : 0);
        Interface::life = row.lifeBefore;
        LifeOrb* orb = LifeOrb::createAt(row.big, heroine->getPosition() + Vec2(40, 10));
        ASSERT_NE(orb, nullptr);
        step(5);
        standOn(orb, 1);
        EXPECT_EQ(Interface::life, row.lifeBefore) << "not within its first quarter second";
        step(15);
        standOn(orb);
        EXPECT_EQ(Interface::life, row.lifeAfter);
        standOn(orb);
        EXPECT_EQ(Interface::life, row.lifeAfter) << "an orb heals once";
        EXPECT_TRUE(orb->pickedUp);
    }
}

TEST_F(PickupRunTest, TheBerryAndACaughtFireflyStayTakenAfterSavingAndContinuing) {
    const int slot = 1;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    Berry* berry = byId<Berry>(kBerryId);
    ASSERT_NE(berry, nullptr);
    step(20);
    berry->roomId += 100; // as if it lay in another room
    standOn(berry);
    EXPECT_EQ(Interface::itemCount(ItemCollection, 1), 0) << "only a pick-up of her room is taken";
    berry->roomId -= 100;
    run->player->setObjectPosition(berry->getPosition() + Vec2(60, 0));
    step(2);
    standOn(berry);
    EXPECT_EQ(Interface::itemCount(ItemCollection, 1), 1);
    standOn(berry);
    EXPECT_EQ(Interface::itemCount(ItemCollection, 1), 1) << "taken once";
    toHollow();
    Luciole* firefly = byId<Luciole>(kFireflyId);
    ASSERT_NE(firefly, nullptr);
    EXPECT_EQ(firefly->word, "iza");
    EXPECT_EQ(firefly->sprite->getOpacity(), 0) << "unseen until caught";
    firefly->catchIt();
    step(90);
    ASSERT_EQ(Interface::itemCount(ItemFirefly, 0), 1);
    heroine->unlockControls();
    run->changeMap("", 0, 1);
    step(2);

    currentSaveSlot = slot;
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    forgetTheRun();
    Brambleway* again = startZone("continue" + std::to_string(slot));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->map->getFileName(), "forest.plist");
    run = again;
    // She comes back in the hollow, where the book first set her down: the firefly there, then
    // the berry in the glade.
    ASSERT_EQ(run->map->currentRoom->roomId, 1);
    firefly = byId<Luciole>(kFireflyId);
    ASSERT_NE(firefly, nullptr);
    EXPECT_TRUE(firefly->caught);
    EXPECT_TRUE(firefly->light->enabled);
    EXPECT_EQ(Interface::itemCount(ItemFirefly, 0), 1) << "a firefly loaded caught adds nothing";
    EXPECT_GT(firefly->sprite->getOpacity(), 0) << "it glows from the start";

    ASSERT_TRUE(waitForControl());
    run->changeMap("", 0, 1); // as through the hollow's door, the rooms' states kept
    ASSERT_TRUE(waitForControl());
    berry = byId<Berry>(kBerryId);
    ASSERT_NE(berry, nullptr);
    EXPECT_TRUE(berry->pickedUp);
    EXPECT_FALSE(berry->sprite->isVisible());
    EXPECT_EQ(Interface::itemCount(ItemCollection, 1), 1);
}

TEST_F(PickupRunTest, AFireflySpokenToWithinReachIsCaughtAndCountsOnce) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    toHollow();
    Luciole* firefly = byId<Luciole>(kFireflyId);
    ASSERT_NE(firefly, nullptr);
    ASSERT_TRUE(runeAvailable[I] && runeAvailable[ZA]);

    heroine->setObjectPosition(firefly->getPosition() + Vec2(110, 0));
    step();
    EXPECT_FALSE(Musicom::isEnigmaRegistered(firefly->id)) << "110 pixels is out of reach";
    heroine->setObjectPosition(Vec2(firefly->getPositionX() - 100, heroine->getPositionY()));
    step(40);
    ASSERT_TRUE(Musicom::isEnigmaRegistered(firefly->id));

    for (int round = 0; round < 2; ++round) {
        press(Key::O);
        ASSERT_TRUE(Musicom::isOpen());
        step(50);
        typeRune(I);
        typeRune(ZA);
        step(300);
        heroine->unlockControls();
        EXPECT_TRUE(firefly->caught);
        EXPECT_EQ(Interface::itemCount(ItemFirefly, 0), 1) << "round " << round;
        EXPECT_FALSE(Musicom::isEnigmaRegistered(firefly->id));
    }
    EXPECT_EQ(firefly->sprite->getOpacity() > 0, true);
}

TEST_F(PickupRunTest, ABlobsLootIsAMarbleSheCanTake) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    std::vector<GameObject*> blobs = ObjectRegistry::findObjectsByType("AcidBlob");
    ASSERT_FALSE(blobs.empty());
    auto* blob = dynamic_cast<AcidBlob*>(blobs[0]);
    ASSERT_NE(blob, nullptr);
    const int before = purse();
    blob->dropChance = 101;
    blob->dropLoot(blob->getPosition());
    std::vector<GameObject*> marbles = ObjectRegistry::findObjectsByType("Bille");
    ASSERT_EQ(marbles.size(), 1u);
    step(120);
    standOn(marbles[0]);
    EXPECT_EQ(purse(), before + 1);
}

// A room with nothing yet at a pick-up's depth gets the batch made for it.
TEST_F(PickupRunTest, APickUpAtADepthWithNoBatchYetGetsOne) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    auto& batches = LayersGesture::current->batchNodes;
    ASSERT_EQ(batches.count("materialsSpriteSheet9"), 0u);
    Bille* marble = Bille::createAt(0, 9, heroine->getPosition() + Vec2(0, 20));
    ASSERT_NE(marble, nullptr);
    ASSERT_EQ(batches.count("materialsSpriteSheet9"), 1u);
    EXPECT_EQ(marble->sprite->getParent(), static_cast<Node*>(batches.at("materialsSpriteSheet9")));
    step(120);
    standOn(marble);
    EXPECT_TRUE(marble->pickedUp);
}

TEST_F(PickupRunTest, MarblesLeftLyingGoWithTheirRoom) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    LightingShader* glade = run->map->currentRoom->lighting;
    Bille* marble = Bille::createAt(0, 5, heroine->getPosition() + Vec2(60, 20));
    const LightSource* light = marble->light;
    step(10);
    run->map->enterRoom(1);
    step(3);
    EXPECT_TRUE(ObjectRegistry::findObjectsByType("Bille").empty());
    EXPECT_FALSE(glade->hasLight(light));
    run->map->enterRoom(0);
    step(3);
    EXPECT_TRUE(ObjectRegistry::findObjectsByType("Bille").empty()) << "none comes back";
}

TEST_F(PickupRunTest, AFlowerHearsItsWordWithinReachAndTurnsToFire) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    toHollow();
    Flower* flower = byId<Flower>(kFrostFlowerId);
    ASSERT_NE(flower, nullptr);
    ASSERT_TRUE(flower->isFrost);
    EXPECT_FALSE(flower->meltsIce());
    Node* fire = flower->sprite->getChildByTag(0);
    Node* frost = flower->sprite->getChildByTag(1);
    ASSERT_TRUE(fire && frost);
    EXPECT_TRUE(frost->isVisible() && !fire->isVisible());

    auto* iced = dynamic_cast<DoorIced*>(ObjectRegistry::findObjectById(kIcedDoorId));
    ASSERT_NE(iced, nullptr);
    step(5);
    EXPECT_FALSE(iced->melting) << "a frost flower melts nothing";

    const Vec2 at = flower->getPosition();
    heroine->setObjectPosition(at + Vec2(119, 0));
    step();
    EXPECT_TRUE(Musicom::isEnigmaRegistered(flower->id));
    heroine->setObjectPosition(at + Vec2(120, 0));
    step();
    EXPECT_FALSE(Musicom::isEnigmaRegistered(flower->id)) << "leaving the circle withdraws the word";

    flower->toggleElement();
    EXPECT_TRUE(flower->meltsIce()) << "the element changes at once";
    EXPECT_TRUE(frost->isVisible()) << "the looks change at the flash's brightest";
    step(40);
    EXPECT_TRUE(fire->isVisible() && !frost->isVisible());

    // Turned to fire, it melts the iced door beside it.
    EXPECT_TRUE(iced->melting);
    step(200);
    heroine->unlockControls();

    // Two switches inside one flash end on the last one.
    flower->toggleElement();
    step(10);
    flower->toggleElement();
    step(90);
    EXPECT_TRUE(flower->meltsIce());
    EXPECT_TRUE(fire->isVisible() && !frost->isVisible());
}

} // namespace
