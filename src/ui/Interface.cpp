// The HUD's shared state: life, containers, the inventory counts and the panels' shown flag.
#include "ui/Interface.h"

#include <algorithm>

float vigorTimer = 0.0f;
float vigorFillTime = Interface::kVigorFillTime;

int Interface::life = 0;
int Interface::heartContainers = 0;
bool Interface::panelsShown = false;

void Interface::show() {
    panelsShown = true;
}

void Interface::hide() {
    panelsShown = false;
}

// The counting lives in the inventory; these take the category as a number.
std::string Interface::itemName(int category, int index) {
    if (category < 0 || category >= StackableItemCount) return "";
    return Inventory::itemName(StackableItem(category), index);
}

int Interface::itemCount(int category, int index) {
    return itemName(category, index).empty() ? 0 : Inventory::getItemCount(StackableItem(category), index);
}

void Interface::addItem(int category, int index, int amount) {
    if (!itemName(category, index).empty()) Inventory::addItem(StackableItem(category), index, amount);
}

void Interface::setItemCount(int category, int index, int count) {
    if (!itemName(category, index).empty()) Inventory::setItemCount(StackableItem(category), index, count);
}

bool Interface::removeItem(int category, int index, int amount) {
    return !itemName(category, index).empty() && Inventory::removeItem(StackableItem(category), index, amount);
}

void Interface::setHeartContainers(int count) {
    heartContainers = count;
    life = count * 2;
}

void Interface::resetInventory() {
    vigorTimer = 0.0f;
    vigorFillTime = kVigorFillTime;
    Inventory::clearCounts();
    heartContainers = 0;
}
