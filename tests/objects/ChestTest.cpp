// Chests, ice blocks and pushable blocks from map data: the marble spill by content and quantity,
// the opened and iced flags kept in the room's saved state, the rune chest's hum volume, the ice
// block's reward by its "Contain", and a pushed block's place saved to the nearest pixel.
#include "world/WorldFixtures.h"

#include "core/GameRandom.h"
#include "objects/Coffre.h"
#include "objects/IcedObject.h"
#include "objects/MusicomCoffre.h"
#include "objects/PushableObject.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

USING_NS_CC;
using namespace world_test;

namespace {

template <class T> T* buildChest(const std::string& editor, ValueMap more = {}) {
    more["Type"] = Value("Common");
    more["EditorName"] = Value(editor);
    if (!more.count("ID")) more["ID"] = Value(60);
    if (!more.count("Position")) more["Position"] = Value("{100,30}");
    more["ZDepth"] = Value(4);
    const ObjectFactory::Choice choice = ObjectFactory::choose(more);
    auto found = ObjectFactory::creators().find(choice.className);
    if (found == ObjectFactory::creators().end()) return nullptr;
    auto* object = dynamic_cast<T*>(found->second(more, nullptr));
    if (!object) return nullptr;
    object->syncPosition();
    // Entered as the room builder enters its objects, so the actions it runs are not held.
    if (!object->isRunning()) object->onEnter();
    return object;
}

// Takes an object out of play as a room does: destroying it takes it out of the registry, whose
// reference the caller then gives back.
void destroy(GameObject* object) {
    const auto& all = GameObject::allObjects;
    const bool listed = std::find(all.begin(), all.end(), object) != all.end();
    object->destroyObject();
    if (listed) object->release();
}

class ChestTest : public MaterialsWorldTest {
protected:
    void TearDown() override {
        GameRandom::clearScript();
        MaterialsWorldTest::TearDown();
    }
    // The marbles lying about, with their worth (a big one is worth five).
    static int marbleCount() { return int(ObjectRegistry::findObjectsByType("Bille").size()); }
};

TEST_F(ChestTest, AMarbleChestSpillsByItsContentAndQuantity) {
    struct Case {
        const char* contain;
        int quantity; // -99: no "Quantity"
        int atLeast, atMost;
    } cases[] = {
        {"billes", -99, 16, 16}, // sixteen marbles, a tenth of them big
        {"calos", -99, 24, 24},
        {"billes", 1, 28 / 5, 28}, // worth 28 in all
        {"calos", 1, 46 / 5, 46},  // worth 46 in all
        {"billes", 3, 3, 3},       // three small: a big one needs five left
        {"billes", -1, 0, 0},      // a negative quantity spills nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contain) + " " + std::to_string(c.quantity));
        ValueMap data{{"Contain", Value(c.contain)}};
        if (c.quantity != -99) data["Quantity"] = Value(c.quantity);
        Coffre* chest = buildChest<Coffre>("coffre_small", data);
        ASSERT_NE(chest, nullptr);
        EXPECT_TRUE(chest->marbleContent);
        const int before = marbleCount();
        chest->open();
        step(6 * 60);
        const int spilled = marbleCount() - before;
        EXPECT_GE(spilled, c.atLeast);
        EXPECT_LE(spilled, c.atMost);
        chest->open();
        step(60);
        EXPECT_EQ(marbleCount() - before, spilled) << "opened once";
        destroy(chest);
    }
}

TEST_F(ChestTest, OpenedAndIcedAreKeptInTheRoomsState) {
    for (bool iced : {false, true}) {
        SCOPED_TRACE(iced ? "iced" : "not iced");
        BigCoffre* chest = buildChest<BigCoffre>("coffre_big", {{"Contain", Value("gem")}, {"Iced", Value(iced)}});
        ASSERT_NE(chest, nullptr);
        EXPECT_TRUE(chest->isType("Big") && chest->isType("Container"));
        EXPECT_EQ(chest->iceOverlay != nullptr, iced);
        if (!iced) chest->open();
        ValueMap room;
        chest->saveState(room);
        destroy(chest);

        BigCoffre* again = buildChest<BigCoffre>("coffre_big", {{"Contain", Value("gem")}, {"Iced", Value(true)}});
        ASSERT_NE(again, nullptr);
        again->loadState(room);
        EXPECT_EQ(again->opened, !iced);
        EXPECT_EQ(again->openedSprite->isVisible(), !iced);
        EXPECT_EQ(again->iced, iced);
        EXPECT_EQ(again->iceOverlay->isVisible(), iced);
        destroy(again);
    }
}

TEST_F(ChestTest, TheRuneChestHumsLouderTheNearerSheStands) {
    const struct {
        float distance, volume;
    } rows[] = {{0, 1}, {59.9f, 1}, {60, 1}, {130, 0.5f}, {200, 0}, {201, 0}};
    for (const auto& row : rows)
        EXPECT_NEAR(MusicomCoffre::humVolume(row.distance), row.volume, 1e-4f) << row.distance;
}

TEST_F(ChestTest, AnIceBlockHoldsWhatItsContainNames) {
    struct Case {
        const char* contain; // null: no "Contain"
        int content;
        bool big;
    } cases[] = {{nullptr, 18, false}, {"ring", 22, true}, {"smallkey", 15, true}, {"nothing at all", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contain ? c.contain : "(none)");
        ValueMap data;
        if (c.contain) data["Contain"] = Value(c.contain);
        IcedBloc* block = buildChest<IcedBloc>("bloc_ice", data);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->content, c.content);
        ASSERT_EQ(block->frozen != nullptr, c.content != -1);
        if (block->frozen) {
            EXPECT_EQ(block->frozen->big, c.big);
            EXPECT_FALSE(block->frozen->triggerCollider->enabled) << "held in the ice";
        }
        ValueMap room;
        block->saveState(room);
        const ValueMap& entry = room["Object_60"].asValueMap();
        EXPECT_FALSE(entry.at("Melted").asBool());
        EXPECT_EQ(entry.at("PickedUp").asBool(), c.content == -1) << "an empty block has nothing to take";
        destroy(block);
    }
}

TEST_F(ChestTest, AMeltedBlockComesBackMeltedWithItsRewardFreeOrTaken) {
    for (bool taken : {false, true}) {
        IcedBloc* block = buildChest<IcedBloc>("bloc_ice");
        ASSERT_NE(block, nullptr);
        ValueMap room;
        ValueMap entry{{"Melted", Value(true)}, {"PickedUp", Value(taken)}};
        room["Object_60"] = Value(entry);
        block->loadState(room);
        EXPECT_TRUE(block->melted);
        EXPECT_FALSE(block->collider->enabled);
        EXPECT_EQ(block->frozen->pickedUp, taken);
        EXPECT_EQ(block->frozen->triggerCollider->enabled, !taken);
        EXPECT_EQ(block->frozen->sprite->isVisible(), !taken);
        destroy(block);
    }
}

TEST_F(ChestTest, APushedBlocksPlaceIsSavedToTheNearestPixel) {
    const struct {
        float x;
        int saved;
    } rows[] = {{100.5f, 101}, {100.4f, 100}, {-3.5f, -3}};
    for (const auto& row : rows) {
        PushableObject* block = buildChest<PushableObject>("pushable");
        ASSERT_NE(block, nullptr);
        block->setObjectPosition(Vec2(row.x, 40.0f));
        ValueMap room;
        block->saveState(room);
        EXPECT_EQ(room["Object_60"].asValueMap().at("PositionX").asInt(), row.saved) << row.x;
        destroy(block);

        PushableObject* again = buildChest<PushableObject>("pushable");
        again->loadState(room);
        EXPECT_FLOAT_EQ(again->getPositionX(), float(row.saved));
        EXPECT_FLOAT_EQ(again->collider->getPosition().x, float(row.saved));
        destroy(again);
    }
}

} // namespace
