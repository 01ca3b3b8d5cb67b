// The contained-object kinds: names, inventory items, what giving each does, and item pictures.
#include "objects/CollectibleFunctions.h"

#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/Musicom.h"

#include "cocos2d.h"

// Turns the name or number of a contained object into what the heroine gets. objectFromName finds
// the kind, giveObject carries out the gift, objectToItem gives the inventory slot and
// createItemSprite a slot's picture. Kinds with their own rule are handled first; others fall into
// runs, where the distance from the run's first kind is the item's index, so names, enum values
// and item indices must keep the same order.
USING_NS_CC;

namespace CollectibleFunctions {

// A name's position is its kind, so an entry put in or moved here must move in the enum as well.
const std::array<std::string, ObjectContainedCount> objectContainedNames = {
    "billes",     "calos",     "musicom",    "gem",        "violin",         "contrebasse", "balls",
    "garland",    "glasses",   "lavakey",    "lavakeyrestored", "lavastone1", "lavastone2", "lavastone3",
    "fish",       "smallkey",  "miniame",    "ame",        "lifeorb",        "lifeorbbig",  "lifeup",
    "tunique",    "ring",      "sword",      "bouee",      "doublejump",     "masterscroll", "walljump",
    "blue_orb",   "green_orb", "red_orb",    "yellow_orb", "forestbook",     "swampbook",   "snowbook",
    "lavabook",   "runera",    "runeha",     "runeu",      "runeo",          "runeka",      "runeda",
    "runei",      "runee",     "runeza",     "runefa",     "runeta",         "runen",       "crystal",
    "diamond",    "berry",     "bug",        "star",       "token"};

namespace {

// Kinds whose items run in step with them: the first kind, the category, the count.
struct ItemRun {
    int firstKind;
    StackableItem category;
    int count;
};
// The gem run covers 12 kinds, from "gem" to "fish": "lavakey" stands six places after "gem" and
// becomes quest item 6.
const ItemRun kRuns[] = {{Gem, ItemQuest, 12},     {Bouee, ItemSkill, 4},    {BlueOrb, ItemOrb, 4},
                         {ForestBook, ItemBook, 4}, {RuneRa, ItemRune, 12},  {Diamond, ItemCollection, 5}};

bool owns(StackableItem category, int index) { return Inventory::hasItem(category, index, 1); }

void add(StackableItem category, int index, int amount = 1) { Interface::addItem(category, index, amount); }

} // namespace

ObjectContained objectFromName(const std::string& name) {
    for (int k = 0; k < ObjectContainedCount; ++k)
        if (objectContainedNames[size_t(k)] == name) return ObjectContained(k);
    return ObjectNone;
}

ItemRef objectToItem(int kind) {
    switch (kind) {
    case MusicomItem: return {ItemMusicom, 0};
    case SmallKey: return {ItemKey, 0};
    case LifeOrb: return {ItemLifeOrb, 0};
    case LifeOrbBig: return {ItemLifeOrb, 1};
    case LifeUp: return {ItemLifeUp, 0};
    // Tunic, ring and sword give their first level here; giveObject works out the level to hand
    // over by itself.
    case Tunique: return {ItemTunic, 0};
    case Ring: return {ItemRing, 0};
    case Sword: return {ItemSword, 0};
    case Crystal: return {ItemCrystal, 0};
    default: break;
    }
    for (const ItemRun& run : kRuns)
        if (kind >= run.firstKind && kind < run.firstKind + run.count) return {run.category, kind - run.firstKind};
    // Kinds without an item, such as Billes or Ame, end here and read as the small key; giveObject
    // deals with those two before it gets this far.
    return {ItemKey, 0};
}

int nextTunicLevel() {
    // Looks from the top down, so the highest owned level decides: with levels 0 and 1 owned the
    // answer is 2, and with level 2 it is 3.
    for (int level = 2; level >= 0; --level)
        if (owns(ItemTunic, level)) return level + 1;
    return 0;
}

int nextRingLevel() { return owns(ItemRing, 0) ? 1 : 0; }

int nextSwordLevel() {
    for (int level = 1; level >= 0; --level)
        if (owns(ItemSword, level)) return level + 1;
    return 0;
}

void giveObject(int kind) {
    switch (kind) {
    case MusicomItem: Musicom::giveMusicom(); return;
    case SmallKey: add(ItemKey, 0); return;
    case MiniAme: add(ItemPurse, 0, 1); return;
    case Ame: add(ItemPurse, 0, 10); return;
    case LifeOrb: Interface::addLife(1); return;
    case LifeOrbBig: Interface::addLife(3); return;
    case LifeUp: Interface::addHeartContainer(); return;
    case Tunique: add(ItemTunic, nextTunicLevel()); return;
    case Ring: add(ItemRing, nextRingLevel()); return;
    case Sword: add(ItemSword, nextSwordLevel()); return;
    // Marbles spill from their chest and the shop hands its crystal over itself.
    case Billes:
    case Calos:
    case Crystal: return;
    default: break;
    }
    if (kind >= Bouee && kind <= WallJump) {
        if (Interface::instance) Interface::instance->playSkillObtained(kind - Bouee);
        else add(ItemSkill, kind - Bouee); // no panel to show it on: the skill is still hers
        return;
    }
    if (kind >= BlueOrb && kind <= YellowOrb) {
        if (Interface::instance) Interface::instance->playOrbObtained(kind - BlueOrb);
        else add(ItemOrb, kind - BlueOrb);
        return;
    }
    if (kind >= RuneRa && kind <= RuneN) {
        // Runes are taught through Musicom, not added here, though objectToItem knows a slot for
        // them.
        Musicom::learnRune(kind - RuneRa);
        return;
    }
    // What is left is the gem, book and collection runs; a number outside the enum gives nothing.
    if (kind >= 0 && kind < ObjectContainedCount) {
        const ItemRef item = objectToItem(kind);
        add(item.category, item.index);
    }
}

Sprite* createItemSprite(StackableItem category, int index) {
    const std::string name = Inventory::itemName(category, index);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // An empty name skips the lookup; a missing frame falls back to the placeholder picture and
    // then to an empty sprite, so callers need no null test.
    if (SpriteFrame* frame = name.empty() ? nullptr : frames->getSpriteFrameByName(name + ".png"))
        return Sprite::createWithSpriteFrame(frame);
    CCLOG("item picture: no frame for \"%s\" (item %d of category %d)", name.c_str(), index, int(category));
    if (SpriteFrame* stand = frames->getSpriteFrameByName("item_missing.png")) return Sprite::createWithSpriteFrame(stand);
    return Sprite::create();
}

} // namespace CollectibleFunctions
