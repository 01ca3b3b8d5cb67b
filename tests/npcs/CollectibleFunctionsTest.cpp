// The contained-object kinds: names to kinds, kinds to inventory items, and what giving each does to
// the inventory, the purse, life and the gear levels.
#include "objects/CollectibleFunctions.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/RuneLanguage.h"

#include <gtest/gtest.h>

using namespace CollectibleFunctions;

namespace {

// Checks the path from an object's name to its kind, from the kind to an inventory item, and from
// giving the kind to the change in what she owns. The inventory, purse and life are shared static
// state, so the fixture resets them on both sides of each test and no count leaks into the next
// one. The rune flags are a separate array, which the last test clears and refills itself.
class CollectibleFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { Interface::resetInventory(); }
    void TearDown() override { Interface::resetInventory(); }
};

TEST_F(CollectibleFunctionsTest, NamesMatchExactlyOrNameNoKind) {
    // The match is on the exact string: a capital, a trailing space or an extra underscore each
    // give -1. The runes are numbered in a row from RuneRa, so "runeka" is RuneRa + 4.
    const std::pair<const char*, int> cases[] = {
        {"token", Token},  {"billes", Billes}, {"runeka", RuneRa + 4},   {"lavakeyrestored", LavaKeyRestored},
        {"Token", -1},     {"token ", -1},     {"", -1},                 {"lavakey_restored", -1}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(objectFromName(name), kind) << '"' << name << '"';
    // Every kind's name leads back to it.
    for (int k = 0; k < ObjectContainedCount; ++k)
        EXPECT_EQ(objectFromName(objectContainedNames[size_t(k)]), k);
}

TEST_F(CollectibleFunctionsTest, KindsGiveTheirItemsAndEverythingElseTheKey) {
    struct Case {
        int kind;
        StackableItem category;
        int index;
    };
    // The last rows pin the fallback: a kind without an item of its own, and even the out-of-range
    // -1 and ObjectContainedCount, come back as the small key, item 0 of ItemKey. A caller can't
    // tell an unknown kind from a real key by the result.
    const Case cases[] = {{MusicomItem, ItemMusicom, 0}, {Gem, ItemQuest, 0},         {LavaStone3, ItemQuest, 10},
                          {LifeOrbBig, ItemLifeOrb, 1},   {LifeUp, ItemLifeUp, 0},     {Tunique, ItemTunic, 0},
                          {Sword, ItemSword, 0},          {WallJump, ItemSkill, 3},    {RedOrb, ItemOrb, 2},
                          {LavaBook, ItemBook, 3},        {RuneN, ItemRune, 11},       {Crystal, ItemCrystal, 0},
                          {Token, ItemCollection, 4},     {-1, ItemKey, 0},            {Billes, ItemKey, 0},
                          {Ame, ItemKey, 0},              {ObjectContainedCount, ItemKey, 0}};
    for (const Case& c : cases) {
        const ItemRef item = objectToItem(c.kind);
        EXPECT_EQ(item.category, c.category) << c.kind;
        EXPECT_EQ(item.index, c.index) << c.kind;
    }
    // The item of each kind with one of its own is named like the kind, save the kinds renamed.
    EXPECT_EQ(Inventory::itemName(objectToItem(Berry).category, objectToItem(Berry).index), "berry");
}

TEST_F(CollectibleFunctionsTest, GearGoesUpOneLevelAtATimeAndTheTopLevelPilesUp) {
    // Five gifts over four levels: the first four fill levels 0 to 3, and the fifth finds no
    // higher level and adds to level 3, which then holds 2.
    for (int i = 0; i < 5; ++i)
        giveObject(Tunique);
    EXPECT_EQ(Inventory::getItemCount(ItemTunic, 0), 1);
    EXPECT_EQ(Inventory::getItemCount(ItemTunic, 1), 1);
    EXPECT_EQ(Inventory::getItemCount(ItemTunic, 2), 1);
    EXPECT_EQ(Inventory::getItemCount(ItemTunic, 3), 2);

    for (int i = 0; i < 3; ++i)
        giveObject(Ring);
    EXPECT_EQ(Inventory::getItemCount(ItemRing, 0), 1);
    EXPECT_EQ(Inventory::getItemCount(ItemRing, 1), 2);

    // The sword looks at the highest level owned.
    Inventory::setItemCount(ItemSword, 1, 1);
    // Level 1 is owned without level 0, so the gift goes to level 2 and the gap below stays empty.
    giveObject(Sword);
    EXPECT_EQ(Inventory::getItemCount(ItemSword, 0), 0);
    EXPECT_EQ(Inventory::getItemCount(ItemSword, 2), 1);
}

TEST_F(CollectibleFunctionsTest, LifePurseAndPlainItems) {
    // A heart holds two points of life, so five hearts cap it at 10 and the big orb can add only
    // one to 9. With no hearts the cap is 0.
    Interface::heartContainers = 5;
    Interface::life = 9;
    giveObject(LifeOrbBig);
    EXPECT_EQ(Interface::life, 10) << "held at full";
    Interface::heartContainers = 0;
    Interface::life = 0;
    giveObject(LifeOrb);
    EXPECT_EQ(Interface::life, 0);

    Inventory::setItemCount(ItemPurse, 0, 9995);
    giveObject(Ame);
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 9999);
    giveObject(MiniAme);
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 9999);

    giveObject(Berry);
    giveObject(SmallKey);
    giveObject(LavaKey);
    EXPECT_EQ(Inventory::getItemCount(ItemCollection, 1), 1);
    EXPECT_EQ(Inventory::getItemCount(ItemKey, 0), 1);
    EXPECT_EQ(Inventory::getItemCount(ItemQuest, 6), 1);

    // Nothing for no kind, for the marbles a chest spills itself and for the shop's own crystal.
    const std::map<std::string, int> before = itemCounts;
    // The whole map is compared afterwards, so even a new entry with a count of zero would fail.
    for (int kind : {-1, int(Billes), int(Calos), int(Crystal), int(ObjectContainedCount)})
        giveObject(kind);
    EXPECT_EQ(itemCounts, before);
}

TEST_F(CollectibleFunctionsTest, ARuneIsLearnt) {
    runeAvailable.fill(false);
    giveObject(RuneRa + 8);
    EXPECT_TRUE(runeAvailable[8]);
    EXPECT_FALSE(runeAvailable[0]);
    runeAvailable.fill(true);
}

} // namespace
