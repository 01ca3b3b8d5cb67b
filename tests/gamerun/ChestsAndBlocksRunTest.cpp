// The forest cave's chests and blocks in a real run: a chest opened with Up gives its content once
// and is still open after saving and continuing; the rune chest opens to its word typed on the
// board near it; a frost flower turned to fire melts the ice block and frees the ring frozen in it;
// a pushed block moves away from her and stops at the wall; a jar broken by the sword leaves its
// debris and rolls its loot by its own chance. The ring goes and comes back with the ice block's
// room, and goes for good with its map; from one chest straight onto another, the new one is hers.
#include "GameRunFixture.h"

#include "effects/SpriteBatchShader.h"
#include "effects/ParticlesFX.h"
#include "effects/LayersGesture.h"
#include "core/ItemKinds.h"
#include "core/SaveSlots.h"
#include "objects/Bille.h"
#include "objects/Coffre.h"
#include "objects/CollectibleFunctions.h"
#include "objects/Flower.h"
#include "objects/IcedObject.h"
#include "objects/Jarre.h"
#include "objects/MusicomCoffre.h"
#include "objects/PushableObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

USING_NS_CC;

namespace {

// The cave's pieces, by their map ids.
constexpr int kChestId = 40, kRuneChestId = 41, kBlockId = 42, kJarId = 43, kFlowerId = 44, kIceId = 45;

class ChestsAndBlocksRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
    }
    // The forest run, then through the hollow's door into the cave.
    PlayerObject* caveHeroine() {
        if (!heroineInControl("forest")) return nullptr;
        run->goToMap("forestcave", 0, 3);
        if (!stepUntil([&] { return settled() && run->map->getFileName() == "forestcave.plist"; }, 900))
            return nullptr;
        return run->player;
    }
    // She stands still on the floor at x.
    void placeAt(float x) {
        PlayerObject* heroine = run->player;
        heroine->setObjectPosition(Vec2(x, heroine->getPositionY()));
        heroine->body->velocity = Vec2::ZERO;
        heroine->syncPosition();
        step(10);
    }
    void press(int key) { KeyboardRunTest::press(key, 2); }
    void typeRune(int rune) {
        Musicom* board = Musicom::getInstance();
        for (int i = 0; i < 24 && board->cursorIndex != rune; ++i)
            press(Key::RightArrow);
        press(Key::L);
        step(40);
    }
    template <class T> static T* byId(int id) { return dynamic_cast<T*>(ObjectRegistry::findObjectById(id)); }
};

TEST_F(ChestsAndBlocksRunTest, UpOpensTheChestOnceAndItStaysOpenAfterSavingAndContinuing) {
    const int slot = 2;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    Coffre* chest = byId<Coffre>(kChestId);
    ASSERT_NE(chest, nullptr);
    const int gems = Interface::itemCount(ItemQuest, 0);
    const int counted = Container::openedCount();

    placeAt(chest->getPositionX() + 8);
    ASSERT_EQ(heroine->getTouchedContainer(), chest);
    press(Key::UpArrow);
    ASSERT_TRUE(heroine->isOpeningChest());
    ASSERT_TRUE(stepUntil([&] { return !heroine->isOpeningChest(); }, 900));
    EXPECT_TRUE(chest->opened);
    EXPECT_TRUE(chest->openedSprite->isVisible());
    EXPECT_EQ(Interface::itemCount(ItemQuest, 0), gems + 1);
    EXPECT_EQ(Container::openedCount(), counted + 1);
    EXPECT_TRUE(settled());
    // Up again at the open chest: nothing more.
    placeAt(chest->getPositionX() + 8);
    press(Key::UpArrow);
    EXPECT_FALSE(heroine->isOpeningChest());

    currentSaveSlot = slot;
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    forgetTheRun();
    run = startZone("continue" + std::to_string(slot));
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
    ASSERT_EQ(run->map->getFileName(), "forestcave.plist");
    chest = byId<Coffre>(kChestId);
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->opened);
    EXPECT_TRUE(chest->openedSprite->isVisible());
    EXPECT_FALSE(chest->closedSprite->isVisible());
    EXPECT_EQ(Container::openedCount(), counted + 1);
    placeAt(chest->getPositionX() + 8);
    press(Key::UpArrow);
    EXPECT_FALSE(run->player->isOpeningChest());
    EXPECT_EQ(Interface::itemCount(ItemQuest, 0), gems + 1) << "given once";
}

TEST_F(ChestsAndBlocksRunTest, TheRuneChestListensNearItAndOpensToItsWord) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* chest = byId<MusicomCoffre>(kRuneChestId);
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->enigma, "daka");
    // Up does not open it.
    placeAt(chest->getPositionX() + 4);
    press(Key::UpArrow);
    EXPECT_FALSE(heroine->isOpeningChest());
    // 60 px away the word is not listened for; 59 px away it is.
    placeAt(chest->getPositionX() + 60);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(chest->id));
    placeAt(chest->getPositionX() + 59);
    ASSERT_TRUE(Musicom::isEnigmaRegistered(chest->id));

    const int containers = Interface::heartContainers;
    const int counted = Container::openedCount();
    press(Key::O);
    ASSERT_TRUE(Musicom::isOpen());
    step(50);
    typeRune(DA);
    typeRune(KA);
    ASSERT_TRUE(stepUntil([&] { return chest->opened && settled(); }, 1200));
    EXPECT_TRUE(chest->solved);
    EXPECT_EQ(Interface::heartContainers, containers + 1);
    EXPECT_EQ(Container::openedCount(), counted + 1);
    EXPECT_TRUE(chest->openedSprite->isVisible());
    EXPECT_FALSE(Musicom::isEnigmaRegistered(chest->id));
}

TEST_F(ChestsAndBlocksRunTest, FireMeltsTheIceBlockAndFreesTheRingInsideOnlyThen) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* flower = byId<Flower>(kFlowerId);
    auto* ice = byId<IcedBloc>(kIceId);
    ASSERT_NE(flower, nullptr);
    ASSERT_NE(ice, nullptr);
    ASSERT_NE(ice->frozen, nullptr);
    IcedObject* ring = ice->frozen;
    EXPECT_TRUE(ring->big);
    step(30);
    EXPECT_FALSE(ice->melted) << "a frost flower melts nothing";
    EXPECT_FALSE(ring->triggerCollider->enabled);

    const int rings = Interface::itemCount(ItemRing, 0);
    flower->toggleElement();
    ASSERT_TRUE(stepUntil([&] { return ice->melted; }, 10));
    step(30);
    EXPECT_FALSE(heroine->controllable) << "held still while the ice fades";
    ASSERT_TRUE(stepUntil([&] { return heroine->controllable && ring->triggerCollider->enabled; }, 120));
    EXPECT_FALSE(ice->collider->enabled);
    // The ring drops to the floor; she walks to it and holds it up.
    step(60);
    EXPECT_TRUE(ring->body->grounded);
    placeAt(ring->getPositionX() - 30);
    hold(Key::RightArrow);
    stepUntil([&] { return ring->pickedUp; }, 120);
    release(Key::RightArrow);
    ASSERT_TRUE(ring->pickedUp);
    EXPECT_EQ(Interface::itemCount(ItemRing, 0), rings + 1);
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 300));

    ValueMap state;
    ice->saveState(state);
    const ValueMap& entry = state["Object_" + std::to_string(kIceId)].asValueMap();
    EXPECT_TRUE(entry.at("Melted").asBool());
    EXPECT_TRUE(entry.at("PickedUp").asBool());
}

// The ring is listed with its block's room only: out of the registry while she is in another room,
// and back as it was left: frozen and still in the ice, lying free where it fell, taken and hidden.
// When the map goes, it goes with the block, held by nothing.
TEST_F(ChestsAndBlocksRunTest, TheFrozenRingLeavesAndComesBackWithItsRoom) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* ice = byId<IcedBloc>(kIceId);
    ASSERT_NE(ice, nullptr);
    IcedObject* ring = ice->frozen;
    ASSERT_NE(ring, nullptr);
    auto listed = [&] { return std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), ring); };
    auto awayAndBack = [&] {
        run->goToMap("", 2, 15);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 2; }, 900));
        EXPECT_EQ(listed(), 0);
        step(120);
        run->goToMap("", 0, 16);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 0; }, 900));
        EXPECT_EQ(listed(), 1);
        step(60);
    };
    EXPECT_EQ(listed(), 1);
    awayAndBack();
    EXPECT_EQ(ring->getPosition(), ice->getPosition());
    EXPECT_FALSE(ring->body->active);
    EXPECT_FALSE(ring->triggerCollider->enabled);

    auto* flower = byId<Flower>(kFlowerId);
    ASSERT_NE(flower, nullptr);
    flower->toggleElement();
    ASSERT_TRUE(stepUntil([&] { return settled() && ring->triggerCollider->enabled; }, 200));
    step(60);
    ASSERT_TRUE(ring->body->grounded);
    const Vec2 lying = ring->getPosition();
    awayAndBack();
    EXPECT_NEAR(ring->getPosition().distance(lying), 0, 0.5f);
    EXPECT_TRUE(ring->triggerCollider->enabled);

    placeAt(ring->getPositionX() - 30);
    hold(Key::RightArrow);
    stepUntil([&] { return ring->pickedUp; }, 120);
    release(Key::RightArrow);
    ASSERT_TRUE(ring->pickedUp);
    ASSERT_TRUE(stepUntil([&] { return settled(); }, 300));
    const Vec2 taken = ring->getPosition();
    awayAndBack();
    EXPECT_EQ(ring->getPosition(), taken);
    EXPECT_FALSE(ring->sprite->isVisible());

    ring->retain();
    run->unloadMap();
    run->loadMap("QuickTest.plist");
    run->map->enterRoom(0);
    step(3);
    EXPECT_TRUE(ring->destroyed);
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(ring->getReferenceCount(), 1u);
    ring->release();
}

// From one chest straight onto the other in one step, either way: the chest she stands at now is
// hers, whichever of the two contacts the step reports first, and Up at the plain one opens it.
TEST_F(ChestsAndBlocksRunTest, FromOneChestStraightOntoAnotherTheNewOneIsHers) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    GameObject* chest = byId<Coffre>(kChestId);
    GameObject* runeChest = byId<MusicomCoffre>(kRuneChestId);
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(runeChest, nullptr);
    for (auto [from, to] : {std::pair{chest, runeChest}, std::pair{runeChest, chest}}) {
        SCOPED_TRACE(to->getName());
        placeAt(from->getPositionX());
        ASSERT_EQ(heroine->getTouchedContainer(), from);
        heroine->setObjectPosition(Vec2(to->getPositionX(), heroine->getPositionY()));
        heroine->syncPosition();
        step();
        EXPECT_EQ(heroine->getTouchedContainer(), to);
    }
    step(10);
    press(Key::UpArrow);
    EXPECT_TRUE(heroine->isOpeningChest());
}

TEST_F(ChestsAndBlocksRunTest, APushedBlockMovesAwayFromHerAndStopsAtTheWall) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* block = byId<PushableObject>(kBlockId);
    ASSERT_NE(block, nullptr);
    step(20);
    ASSERT_NE(block->body->platform, nullptr) << "it rests on the floor";
    const float start = block->getPositionX();

    placeAt(start - 40);
    hold(Key::RightArrow);
    step(120);
    EXPECT_TRUE(block->pushing);
    EXPECT_EQ(block->pushDirection, 1);
    EXPECT_GT(block->getPositionX(), start + 5);
    const float moved = block->getPositionX();
    release(Key::RightArrow);
    step(5);
    EXPECT_FALSE(block->pushing);
    step(30);
    EXPECT_FLOAT_EQ(block->getPositionX(), moved) << "it stops when she lets go";

    // Put by the cave's left wall (its inner face at x = 12), pushed to the left.
    block->setObjectPosition(Vec2(30, block->getPositionY()));
    block->syncPosition();
    step(10);
    placeAt(70);
    hold(Key::LeftArrow);
    step(240);
    release(Key::LeftArrow);
    EXPECT_NEAR(block->collider->getRect().getMinX(), 12.0f, 0.01f);
}

TEST_F(ChestsAndBlocksRunTest, TheSwordBreaksAJarIntoDebrisAndItsLootFollowsItsChance) {
    PlayerObject* heroine = caveHeroine();
    ASSERT_NE(heroine, nullptr);
    auto* jar = byId<Jarre>(kJarId);
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->dropChance, Jarre::kDropChance);
    // Certain loot, to see the roll use the jar's own chance.
    jar->dropChance = 100;
    step(10);
    placeAt(jar->getPositionX() - 20);
    heroine->setFlipX(false);
    heroine->facing = 1;
    const size_t marblesBefore = ObjectRegistry::findObjectsByType("Bille").size();
    press(Key::P);
    ASSERT_TRUE(stepUntil([&] { return jar->isDead(); }, 30));
    EXPECT_FALSE(jar->sprite->isVisible());
    EXPECT_FALSE(jar->collider->enabled);
    EXPECT_TRUE(jar->disabled);
    // Its debris: a burst of pieces in the room's block layer.
    int bursts = 0;
    if (SpriteBatchShader* batch = LayersGesture::getBatchNode(50, "materialsSpriteSheet50", "materialsSpriteSheet"))
        for (Node* child : batch->getChildren())
            if (dynamic_cast<ParticlesFX*>(child)) ++bursts;
    EXPECT_EQ(bursts, 1);
    step(10);
    EXPECT_EQ(ObjectRegistry::findObjectsByType("Bille").size(), marblesBefore + 1);
}

TEST_F(ChestsAndBlocksRunTest, ARewardsIconShowsTheGearLevelTheGiveHandsOut) {
    ASSERT_NE(caveHeroine(), nullptr);
    struct Case {
        int content;
        StackableItem category;
        int levels;
        std::vector<int> owned; // the levels owned before the give
        int shown;
    } cases[] = {
        {CollectibleFunctions::Tunique, ItemTunic, 4, {0}, 1},
        {CollectibleFunctions::Tunique, ItemTunic, 4, {0, 1, 2}, 3},
        {CollectibleFunctions::Sword, ItemSword, 3, {0}, 1},
        {CollectibleFunctions::Ring, ItemRing, 2, {}, 0},
        {CollectibleFunctions::Ring, ItemRing, 2, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.content) + " shows " + std::to_string(c.shown));
        for (int level = 0; level < c.levels; ++level)
            Interface::setItemCount(c.category, level, 0);
        for (int level : c.owned)
            Interface::setItemCount(c.category, level, 1);
        auto* icon = dynamic_cast<Sprite*>(CollectibleFunctions::createContentIcon(c.content));
        ASSERT_NE(icon, nullptr);
        Sprite* given = CollectibleFunctions::createItemSprite(c.category, c.shown);
        Sprite* other = CollectibleFunctions::createItemSprite(c.category, c.shown == 0 ? 1 : c.shown - 1);
        ASSERT_FALSE(given->getTextureRect().equals(other->getTextureRect())) << "the levels have their own pictures";
        EXPECT_TRUE(icon->getTextureRect().equals(given->getTextureRect()));
    }
}

} // namespace

