// The inventory's table and counting rules, and the heroine's saved entry round trip.
#include "ui/Inventory.h"
#include "player/PlayerObject.h"
#include "shell/Brambleway.h"
#include "support/WorldReset.h"
#include "ui/Interface.h"
#include "ui/Lexicom.h"
#include "ui/RuneLanguage.h"

#include <gtest/gtest.h>

#include <set>

// Exercises the static item counting of Inventory and the way the heroine writes that state to a
// ValueMap and reads it back. Items are addressed by category and index, but their counts and
// peaks sit in two global maps, itemCounts and itemMaxCounts, keyed by item name. Hearts, life and
// runes are global too, so every test starts from resetRunState.
USING_NS_CC;

namespace {

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override { resetRunState(); }
    void TearDown() override {
        destroyListedObjects();
        // The end of the frame: what the heroine made for herself goes with her.
        AutoreleasePool::getInstance()->clear();
    }
    // The heroine whose saved state is the entry "Player"; made before the counts a test sets.
    PlayerObject* heroine() {
        PlayerObject* made = PlayerObject::create(Vec2(0, 0));
        // Both maps are emptied here, so a test has to call this before it sets any count, or it
        // loses them.
        itemCounts.clear();
        itemMaxCounts.clear();
        return made;
    }
};

TEST_F(InventoryTest, TableHoldsSeventeenCategoriesOfDistinctNames) {
    ASSERT_EQ(stackableItemNames.size(), size_t(StackableItemCount));
    std::set<std::string> names;
    size_t total = 0;
    for (const auto& category : stackableItemNames) {
        total += category.size();
        names.insert(category.begin(), category.end());
    }
    EXPECT_EQ(total, 62u);
    // As many distinct names as entries means no name occurs twice; two items sharing one would
    // share a count in the maps.
    EXPECT_EQ(names.size(), 62u);
    EXPECT_EQ(Inventory::itemName(ItemQuest, 7), "lavakey_restored");
    EXPECT_EQ(Inventory::itemName(ItemCollection, 4), "token");
    // Outside the table: no name, and nothing is counted.
    EXPECT_EQ(Inventory::itemName(ItemKey, 1), "");
    Inventory::addItem(ItemKey, 1, 3);
    // Asking for zero still fails, so the refusal comes from the slot being outside the table and
    // not from too low a count.
    EXPECT_FALSE(Inventory::hasItem(ItemKey, 1, 0));
}

TEST_F(InventoryTest, AddCapsThePurseAndTheCrystalAndRaisesThePeak) {
    Inventory::setItemCount(ItemPurse, 0, 9998);
    // 9998 + 5 would be 10003; both the count and the peak stop at 9999.
    Inventory::addItem(ItemPurse, 0, 5);
    EXPECT_EQ(itemCounts["bourse"], 9999);
    EXPECT_EQ(itemMaxCounts["bourse"], 9999);

    Inventory::addItem(ItemCrystal, 0, 1);
    Inventory::addItem(ItemCrystal, 0, 1);
    EXPECT_EQ(itemCounts["crystal"], 1);

    // A set is not capped.
    Inventory::setItemCount(ItemPurse, 0, 12000);
    EXPECT_EQ(itemCounts["bourse"], 12000);
}

TEST_F(InventoryTest, RemoveNeedsEnoughAndKeepsThePeak) {
    Inventory::setItemCount(ItemCollection, 1, 24);
    // A refused removal takes nothing: 24 stays 24 rather than dropping to 0.
    EXPECT_FALSE(Inventory::removeItem(ItemCollection, 1, 25));
    EXPECT_EQ(itemCounts["berry"], 24);
    Inventory::addItem(ItemCollection, 1, 1);
    EXPECT_TRUE(Inventory::removeItem(ItemCollection, 1, 25));
    EXPECT_EQ(itemCounts["berry"], 0);
    EXPECT_EQ(itemMaxCounts["berry"], 25);

    Inventory::setItemCount(ItemKey, 0, 4);
    Inventory::setItemCount(ItemKey, 0, 2);
    EXPECT_EQ(itemMaxCounts["key"], 4);
}

TEST_F(InventoryTest, ItemBoxAndAchievementsFollowTheCategory) {
    std::vector<int> boxes;
    // The callback is static and holds a reference to the local vector, so it must be cleared
    // before this test returns.
    Inventory::showItemBox = [&](StackableItem category, int) { boxes.push_back(int(category)); };
    Inventory::addItem(ItemOrb, 2, 1);
    Inventory::addItem(ItemCollection, 3, 1);
    Inventory::addItem(ItemPurse, 0, 10);
    Inventory::showItemBox = nullptr;
    EXPECT_EQ(boxes, (std::vector<int>{int(ItemCollection), int(ItemPurse)}));
    EXPECT_EQ(itemCounts["orb_red"], 1);

    // The number in the name is the index plus one, and an empty string means the item has no
    // achievement.
    EXPECT_EQ(Inventory::achievementFor(ItemSword, 1), "ACH_EPEE_2");
    EXPECT_EQ(Inventory::achievementFor(ItemSword, 0), "");
    EXPECT_EQ(Inventory::achievementFor(ItemTunic, 3), "ACH_TUNIQUE_4");
    EXPECT_EQ(Inventory::achievementFor(ItemRing, 0), "ACH_RING_1");
    EXPECT_EQ(Inventory::achievementFor(ItemOrb, 1), "");
}

TEST_F(InventoryTest, SavedEntryRoundTripsCountsPeaksLifeAndRunes) {
    PlayerObject* player = heroine();
    Inventory::setItemCount(ItemCollection, 4, 7);
    // Leaves a count of 2 under a peak of 7, so the two saved values can't be mistaken for each
    // other.
    Inventory::removeItem(ItemCollection, 4, 5);
    Inventory::setItemCount(ItemSword, 1, 1);
    Inventory::setItemCount(ItemPurse, 0, 250);
    Interface::setHeartContainers(6);
    // A heart holds two points of life, so 9 of 12 shows that loading restores the saved life and
    // doesn't just fill the hearts.
    Interface::life = 9;
    runeAvailable[4] = true;

    ValueMap progress;
    player->saveState(progress);
    // A reference into progress, not a copy. In the sum below, 124 is a count and a peak for each
    // of the 62 items.
    ValueMap& entry = progress["Player"].asValueMap();
    // Runes, life, the item counts and peaks, the chests, and the word book's words.
    EXPECT_EQ(entry.size(), 12u + 2u + 124u + 1u + Lexicom::getInstance()->knownWords.size());
    EXPECT_EQ(entry["CoffresOpened"].asInt(), 0);
    EXPECT_EQ(entry["Maxtoken"].asInt(), 7);
    EXPECT_TRUE(entry["Rune_ka"].asBool());

    // Wipes the globals, so the values checked after the load can only come from progress.
    resetRunState();
    player->loadState(progress);
    EXPECT_EQ(itemCounts["token"], 2);
    EXPECT_EQ(itemMaxCounts["token"], 7);
    EXPECT_EQ(itemCounts["sword1"], 1);
    EXPECT_EQ(itemCounts["bourse"], 250);
    EXPECT_EQ(Interface::life, 9);
    EXPECT_EQ(Interface::heartContainers, 6);
    EXPECT_TRUE(runeAvailable[4]);
    EXPECT_FALSE(runeAvailable[0]);
}

TEST_F(InventoryTest, LoadingFillsMissingPeaksAndAlwaysGivesTheBasicGear) {
    PlayerObject* player = heroine();
    // No "Max" keys here, so each peak has to be taken from its count. The basic sword is saved as
    // 0 and the basic tunic is absent, yet both load as 1.
    ValueMap entry{{"bourse", Value(40)}, {"sword1", Value(1)}, {"sword0", Value(0)}};
    ValueMap progress{{"Player", Value(entry)}};
    player->loadState(progress);
    EXPECT_EQ(itemMaxCounts["bourse"], 40);
    EXPECT_EQ(itemMaxCounts["sword1"], 1);
    EXPECT_EQ(itemCounts["sword0"], 1);
    EXPECT_EQ(itemCounts["tunique0"], 1);

    // A state without "Player" leaves everything as it is.
    Interface::setHeartContainers(3);
    ValueMap nothing;
    player->loadState(nothing);
    EXPECT_EQ(Interface::heartContainers, 3);
    EXPECT_EQ(itemCounts["bourse"], 40);
}

TEST_F(InventoryTest, SavingKeepsChestsOpenedThatChestsWrote) {
    PlayerObject* player = heroine();
    // The heroine's save must carry over a chest count already in the entry; with none there, as
    // in the round trip above, it writes 0.
    ValueMap progress{{"Player", Value(ValueMap{{"CoffresOpened", Value(3)}})}};
    player->saveState(progress);
    EXPECT_EQ(progress["Player"].asValueMap()["CoffresOpened"].asInt(), 3);
}

} // namespace
