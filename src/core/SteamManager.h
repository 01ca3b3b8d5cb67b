// The store manager: owns the achievement client, services the store's callbacks and keeps the
// game still (but drawn) while the store's overlay is open. Inert when the store did not start.
#pragma once

#include "core/CSteamAchievements.h"

#include "CCallback.h"
#include "SteamCallbacks.h"

class SteamManager final {
public:
    // Made on first use (registering the overlay callback), never destroyed.
    static SteamManager* getInstance();

    // Unlocks the achievement and stores the stats at once, when the client exists, the store
    // runs and the stats were received; otherwise nothing. True when it was sent.
    bool setAchievement(const char* apiName);

    // The scheduled bodies: "UpdateSteam" and "UpdateSteamBis" run the store's callbacks,
    // "Store Stats" stores the statistics once they were received.
    static void updateSteam(float dt);
    static void storeStats(float dt);

    void onGameOverlayActivated(GameOverlayActivated_t* callback);

    // Null until start-up makes it (only when the store started).
    CSteamAchievements* achievements = nullptr;

private:
    SteamManager();
    // True when the client exists, the store runs and the stats were received.
    bool canReport() const;

    CCallback<SteamManager, GameOverlayActivated_t> _overlayCallback;
};
