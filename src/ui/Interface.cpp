// The HUD's shared state: life, containers, the inventory counts and the panels' shown flag.
#include "ui/Interface.h"

#include <algorithm>

const std::vector<std::vector<std::string>> stackableItemNames = {
    {"key"},
    {"bourse"},
    {"gem", "violin", "contrebasse", "balls", "garland", "glasses", "lavakey", "lavakey_restored", "lavastone1",
     "lavastone2", "lavastone3", "fish"},
    {"forestbook", "swampbook", "snowbook", "lavabook"},
    {"luciole_miniquete"},
    {"musicom_item"},
    {"sword0", "sword1", "sword2"},
    {"tunique0", "tunique1", "tunique2", "tunique3"},
    {"ring0", "ring1"},
    {"egg_blue", "egg_green", "egg_yellow", "egg_red"},
    {"orb_blue", "orb_green", "orb_red", "orb_yellow"},
    {"skill_bouee", "skill_doublejump", "skill_masterscroll", "skill_walljump"},
    {"lifeorbsmall_0000", "lifeorb_0000"},
    {"lifeup_0000"},
    {"crystal"},
    {"rune_ra", "rune_ha", "rune_u", "rune_o", "rune_ka", "rune_da", "rune_i", "rune_e", "rune_za", "rune_fa",
     "rune_ta", "rune_n"},
    {"diamond", "berry", "bug", "star", "token"},
};

std::map<std::string, int> itemCounts;
std::map<std::string, int> itemMaxCounts;
float vigorTimer = 0.0f;
float vigorFillTime = 5.0f;

int Interface::life = 0;
int Interface::heartContainers = 0;
bool Interface::panelsShown = false;

void Interface::show() {
    panelsShown = true;
}

void Interface::hide() {
    panelsShown = false;
}

std::string Interface::itemName(int category, int index) {
    if (category < 0 || category >= static_cast<int>(stackableItemNames.size())) return "";
    const auto& names = stackableItemNames[static_cast<size_t>(category)];
    if (index < 0 || index >= static_cast<int>(names.size())) return "";
    return names[static_cast<size_t>(index)];
}

int Interface::itemCount(int category, int index) {
    const std::string name = itemName(category, index);
    return name.empty() ? 0 : itemCounts[name];
}

void Interface::addItem(int category, int index, int amount) {
    const std::string name = itemName(category, index);
    if (name.empty()) return;
    int& count = itemCounts[name];
    count += amount;
    itemMaxCounts[name] = std::max(itemMaxCounts[name], count);
}

void Interface::setItemCount(int category, int index, int count) {
    const std::string name = itemName(category, index);
    if (name.empty()) return;
    itemCounts[name] = count;
    itemMaxCounts[name] = std::max(itemMaxCounts[name], count);
}

bool Interface::removeItem(int category, int index, int amount) {
    const std::string name = itemName(category, index);
    if (name.empty() || itemCounts[name] < amount) return false;
    itemCounts[name] -= amount;
    return true;
}

void Interface::setHeartContainers(int count) {
    heartContainers = count;
    life = count * 2;
}

void Interface::resetInventory() {
    for (auto& entry : itemCounts)
        entry.second = 0;
    for (auto& entry : itemMaxCounts)
        entry.second = 0;
    heartContainers = 0;
    vigorTimer = 0.0f;
}
