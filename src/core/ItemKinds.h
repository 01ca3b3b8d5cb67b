// The numbers the inventory is addressed by: the item categories and, within the skill category,
// the skills. Saved counts, map start blocks and the HUD all use these numbers.
#pragma once

// The 17 item categories, numbered 0 to 16 in table order. The prefix keeps the short category
// names out of the global namespace.
enum StackableItem : int {
    ItemKey = 0,
    ItemPurse = 1,
    ItemQuest = 2,
    ItemBook = 3,
    ItemFirefly = 4,
    ItemMusicom = 5,
    ItemSword = 6,
    ItemTunic = 7,
    ItemRing = 8,
    ItemEgg = 9,
    ItemOrb = 10,
    ItemSkill = 11,
    ItemLifeOrb = 12,
    ItemLifeUp = 13,
    ItemCrystal = 14,
    ItemRune = 15,
    ItemCollection = 16,
    StackableItemCount
};

// The skills, by index within `ItemSkill`.
enum SkillIndex : int { SkillBuoy = 0, SkillDoubleJump = 1, SkillMasterScroll = 2, SkillWallJump = 3 };
