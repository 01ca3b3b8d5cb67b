// Everything the world hands to the heroine (a chest's content, a shop's goods, a character's gift)
// is one of the contained-object kinds. Map data names a kind by a fixed word; these functions turn
// the word into the kind, the kind into its inventory item and its effect, and an item into a picture.
#pragma once

#include "core/ItemKinds.h"

#include <array>
#include <string>

namespace cocos2d {
class Sprite;
}

namespace CollectibleFunctions {

// The kinds, numbered as their names in objectContainedNames; -1 is no kind.
enum ObjectContained : int {
    ObjectNone = -1,
    Billes = 0,
    Calos,
    MusicomItem,
    Gem,
    Violin,
    Contrebasse,
    Balls,
    Garland,
    Glasses,
    LavaKey,
    LavaKeyRestored,
    LavaStone1,
    LavaStone2,
    LavaStone3,
    Fish,
    SmallKey,
    MiniAme,
    Ame,
    LifeOrb,
    LifeOrbBig,
    LifeUp,
    Tunique,
    Ring,
    Sword,
    Bouee,
    DoubleJump,
    MasterScroll,
    WallJump,
    BlueOrb,
    GreenOrb,
    RedOrb,
    YellowOrb,
    ForestBook,
    SwampBook,
    SnowBook,
    LavaBook,
    RuneRa,
    RuneN = RuneRa + 11,
    Crystal,
    Diamond,
    Berry,
    Bug,
    Star,
    Token,
    ObjectContainedCount
};

// An inventory item: its category and its index within the category.
struct ItemRef {
    StackableItem category = ItemKey;
    int index = 0;
};

// The word that names each kind in map data, by kind.
extern const std::array<std::string, ObjectContainedCount> objectContainedNames;

// The kind named exactly `name` (case and blanks count); -1 for none.
ObjectContained objectFromName(const std::string& name);
// The kind's inventory item; (0, 0) for a kind without one of its own and for anything else.
ItemRef objectToItem(int kind);
// What receiving the kind does: inventory, purse, life, containers, the next gear level, skills, orbs,
// runes, the rune board. Nothing for -1 or a kind that the giver hands out itself.
void giveObject(int kind);
// The item's picture (frame "<name>.png"), autoreleased; a marked placeholder picture, logged, when the
// item or its frame is missing, so a bad name never leaves a hole or a null.
cocos2d::Sprite* createItemSprite(StackableItem category, int index);
// The next level of a levelled gear item for what is owned: the tunic's, ring's or sword's index.
int nextTunicLevel();
int nextRingLevel();
int nextSwordLevel();

} // namespace CollectibleFunctions
