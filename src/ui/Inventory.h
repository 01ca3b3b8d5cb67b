// The inventory: every countable thing the heroine carries, each item kept under its name with
// its count and the highest count it ever reached.
//
// The HUD panel owns the operations that react on screen; the counting itself lives here so that
// the pause menu, the save-slot cards, the doors and the saved state all read one table.
#pragma once

#include "base/Value.h"
#include "core/ItemKinds.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cocos2d {
class Sprite;
}

// The item's interface icon, the sprite of the frame "ui_" + name + ".png"; an empty sprite (logged)
// when the item or its frame is unknown.
cocos2d::Sprite* createItemUiSprite(StackableItem category, int index);

// A count followed by that many names.
std::vector<std::string> makeStringVector(int count, ...);

// Category -> item names in index order (62 names in all, no two alike).
extern const std::vector<std::vector<std::string>> stackableItemNames;
// Item name -> count held now; a name never written reads as 0 (a read inserts it).
extern std::map<std::string, int> itemCounts;
// Item name -> highest count reached by an increase or a set; lowered only by a reset.
extern std::map<std::string, int> itemMaxCounts;

class Inventory final {
public:
    static constexpr int kPurseCap = 9999;
    static constexpr int kCrystalCap = 1;

    // The item's name; "" (logged) for a pair outside the table.
    static std::string itemName(StackableItem category, int index);

    // Adds amount (any sign), caps the purse and the crystal, raises the peak, then asks the HUD
    // for its item box (keys, purse, fireflies, trinkets) and grants the gear achievements.
    static void addItem(StackableItem category, int index, int amount);
    // Takes amount when at least that many are held; false and nothing changed otherwise.
    static bool removeItem(StackableItem category, int index, int amount);
    static bool hasItem(StackableItem category, int index, int amount);
    // Count = value (no cap), peak = max(peak, count).
    static void setItemCount(StackableItem category, int index, int value);
    static int getItemCount(StackableItem category, int index);
    static int getItemMaxCount(StackableItem category, int index);
    // Every count and peak back to 0; the entries stay present.
    static void clearCounts();

    // The achievement granted each time (category, index) is added; "" for none.
    static std::string achievementFor(StackableItem category, int index);

    // Writes every name's count under the name and its peak under "Max" + name.
    static void writeTo(cocos2d::ValueMap& entry);
    // Reads every count (0 when absent) and peak ("Max" + name, else the count just read), then
    // gives the basic tunic and sword, which are always held.
    static void readFrom(const cocos2d::ValueMap& entry);

    // Shows the HUD's item box for (category, index); set by the HUD panel while it lives.
    static std::function<void(StackableItem, int)> showItemBox;
};
