// The HUD's process-wide state the heroine and the game run share: life, heart containers, the
// inventory counts and the vigor gauge, with the panel show and hide calls. The drawn panels come
// with the HUD itself; until then show and hide only record the panels' state.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/Inventory.h"

// The vigor gauge: full when vigorTimer reaches vigorFillTime.
extern float vigorTimer;
extern float vigorFillTime;

class Interface final {
public:
    // The vigor gauge's refill time at the start of a run.
    static constexpr float kVigorFillTime = 5.0f;
    // The heroine's life in half hearts.
    static int life;
    // Heart containers, 0 to 20; full life is twice this.
    static int heartContainers;
    // Whether the orb and skill panels are slid in.
    static bool panelsShown;

    static void show();
    static void hide();

    // The item's name, or "" for a category or index out of the table.
    static std::string itemName(int category, int index);
    static int itemCount(int category, int index);
    static void addItem(int category, int index, int amount);
    static void setItemCount(int category, int index, int count);
    // Takes amount when at least that many are held.
    static bool removeItem(int category, int index, int amount);
    static void setHeartContainers(int count);
    // Every count to 0, containers to 0, the gauge emptied and its refill time back to the start's.
    static void resetInventory();
};
