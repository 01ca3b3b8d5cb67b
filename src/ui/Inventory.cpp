// The inventory's table and counting rules.
#include "ui/Inventory.h"

#include "base/Macros.h"
#include "core/SteamManager.h"

#include "cocos2d.h"

#include <algorithm>
#include <cstdarg>

// Keeps the heroine's item counts and peaks in two process-wide maps keyed by item name, so every
// reader and writer shares one state. Callers pass a category and an index; itemName turns the
// pair into the key, and a pair outside the table gives an empty name, on which the counting calls
// change nothing and return false or 0. Adding an item may also ask the HUD for a box and grant an
// achievement, while setting a count does neither. Saving and loading walk the name table rather
// than the maps.
USING_NS_CC;

// The count must match the number of names that follow, since variadic arguments carry no length:
// too large a count reads arguments that were not passed, too small a one drops the last names.
// Each name must be a C string, not a std::string.
std::vector<std::string> makeStringVector(int count, ...) {
    std::vector<std::string> names;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i)
        names.emplace_back(va_arg(args, const char*));
    va_end(args);
    return names;
}

// The outer position must equal the StackableItem value and the inner one the item's index. The
// names are also the keys of saved counts and part of the icon frame names, so a renamed item
// would load as 0 from an older save.
const std::vector<std::vector<std::string>> stackableItemNames = {
    makeStringVector(1, "key"),
    makeStringVector(1, "bourse"),
    makeStringVector(12, "gem", "violin", "contrebasse", "balls", "garland", "glasses", "lavakey",
                     "lavakey_restored", "lavastone1", "lavastone2", "lavastone3", "fish"),
    makeStringVector(4, "forestbook", "swampbook", "snowbook", "lavabook"),
    makeStringVector(1, "luciole_miniquete"),
    makeStringVector(1, "musicom_item"),
    makeStringVector(3, "sword0", "sword1", "sword2"),
    makeStringVector(4, "tunique0", "tunique1", "tunique2", "tunique3"),
    makeStringVector(2, "ring0", "ring1"),
    makeStringVector(4, "egg_blue", "egg_green", "egg_yellow", "egg_red"),
    makeStringVector(4, "orb_blue", "orb_green", "orb_red", "orb_yellow"),
    makeStringVector(4, "skill_bouee", "skill_doublejump", "skill_masterscroll", "skill_walljump"),
    makeStringVector(2, "lifeorbsmall_0000", "lifeorb_0000"),
    makeStringVector(1, "lifeup_0000"),
    makeStringVector(1, "crystal"),
    makeStringVector(12, "rune_ra", "rune_ha", "rune_u", "rune_o", "rune_ka", "rune_da", "rune_i", "rune_e",
                     "rune_za", "rune_fa", "rune_ta", "rune_n"),
    makeStringVector(5, "diamond", "berry", "bug", "star", "token"),
};

std::map<std::string, int> itemCounts;
std::map<std::string, int> itemMaxCounts;

std::function<void(StackableItem, int)> Inventory::showItemBox;

std::string Inventory::itemName(StackableItem category, int index) {
    // Categories can arrive as plain numbers cast to the enum, so both ends are checked before the
    // value becomes an unsigned table position.
    CC_GUARD(int(category) >= 0 && category < StackableItemCount, std::string(), "inventory: no category %d",
             int(category));
    const std::vector<std::string>& names = stackableItemNames[size_t(category)];
    CC_GUARD(index >= 0 && size_t(index) < names.size(), std::string(),
             "inventory: no item %d in category %d", index, int(category));
    return names[size_t(index)];
}

// Indices start at 0 but these achievement numbers start at 1: ring 0 gives ACH_RING_1 and tunic 3
// gives ACH_TUNIQUE_4. Sword 0 and tunic 0 have none; readFrom hands them out anyway.
std::string Inventory::achievementFor(StackableItem category, int index) {
    if (category == ItemSword && index == 1) return "ACH_EPEE_2";
    if (category == ItemSword && index == 2) return "ACH_EPEE_3";
    if (category == ItemTunic && index >= 1 && index <= 3) return "ACH_TUNIQUE_" + std::to_string(index + 1);
    if (category == ItemRing && (index == 0 || index == 1)) return "ACH_RING_" + std::to_string(index + 1);
    return "";
}

void Inventory::addItem(StackableItem category, int index, int amount) {
    const std::string name = itemName(category, index);
    if (name.empty()) return;
    int& count = itemCounts[name];
    count += amount;
    // The caps come before the peak is taken, so the peak cannot record an excess: a purse of 9990
    // plus 50 becomes 9999, and 9999 is what the peak sees.
    if (category == ItemPurse) count = std::min(count, kPurseCap);
    if (category == ItemCrystal) count = std::min(count, kCrystalCap);
    int& peak = itemMaxCounts[name];
    peak = std::max(peak, count);

    // Asked for after the count is stored, so a box that reads the count shows the new value. The
    // test of showItemBox matters because calling an empty std::function throws.
    if ((category == ItemKey || category == ItemPurse || category == ItemFirefly ||
         category == ItemCollection) &&
        showItemBox)
        showItemBox(category, index);
    const std::string achievement = achievementFor(category, index);
    if (!achievement.empty()) SteamManager::getInstance()->setAchievement(achievement.c_str());
}

// All or nothing: with 3 held, asking for 5 returns false and leaves 3. The peak is left alone, so
// it still tells how many were once held.
bool Inventory::removeItem(StackableItem category, int index, int amount) {
    const std::string name = itemName(category, index);
    if (name.empty()) return false;
    int& count = itemCounts[name];
    if (count < amount) return false;
    count -= amount;
    return true;
}

bool Inventory::hasItem(StackableItem category, int index, int amount) {
    const std::string name = itemName(category, index);
    if (name.empty()) return false;
    return itemCounts[name] >= amount;
}

// Raises no item box and grants no achievement, which lets readFrom use it while loading.
void Inventory::setItemCount(StackableItem category, int index, int value) {
    const std::string name = itemName(category, index);
    if (name.empty()) return;
    itemCounts[name] = value;
    int& peak = itemMaxCounts[name];
    peak = std::max(peak, value);
}

int Inventory::getItemCount(StackableItem category, int index) {
    const std::string name = itemName(category, index);
    return name.empty() ? 0 : itemCounts[name];
}

int Inventory::getItemMaxCount(StackableItem category, int index) {
    const std::string name = itemName(category, index);
    return name.empty() ? 0 : itemMaxCounts[name];
}

void Inventory::clearCounts() {
    for (auto& entry : itemCounts)
        entry.second = 0;
    for (auto& entry : itemMaxCounts)
        entry.second = 0;
}

// Walks the table, so an item never touched is still written, as 0. The key item, for instance,
// fills the entries "key" and "Maxkey".
void Inventory::writeTo(ValueMap& entry) {
    for (const std::vector<std::string>& names : stackableItemNames)
        for (const std::string& name : names) {
            entry[name] = Value(itemCounts[name]);
            entry["Max" + name] = Value(itemMaxCounts[name]);
        }
}

// Overwrites every name in the table, so nothing from the game played before lingers. A saved gem
// count of 3 without "Maxgem" gives a peak of 3.
void Inventory::readFrom(const ValueMap& entry) {
    for (const std::vector<std::string>& names : stackableItemNames)
        for (const std::string& name : names) {
            auto held = entry.find(name);
            const int count = held != entry.end() ? held->second.asInt() : 0;
            itemCounts[name] = count;
            auto peak = entry.find("Max" + name);
            itemMaxCounts[name] = peak != entry.end() ? peak->second.asInt() : count;
        }
    // Must follow the loop, which would otherwise put the saved values, or 0, back over these two.
    setItemCount(ItemTunic, 0, 1);
    setItemCount(ItemSword, 0, 1);
}

// Loads no sheet itself: the frame must already be in the sprite frame cache, or the caller gets a
// blank sprite to place instead of the icon.
cocos2d::Sprite* createItemUiSprite(StackableItem category, int index) {
    const std::string name = Inventory::itemName(category, index);
    cocos2d::SpriteFrame* frame =
        name.empty() ? nullptr : cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_" + name + ".png");
    if (!frame) {
        CCLOG("no interface icon for item %d %d", int(category), index);
        return cocos2d::Sprite::create();
    }
    return cocos2d::Sprite::createWithSpriteFrame(frame);
}
