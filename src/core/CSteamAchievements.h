// The achievement client: the table of the 60 achievements, the user's statistics and the
// store's callbacks for them. Nothing is set, incremented or stored before the statistics arrived.
#pragma once

#include "core/SteamAchievement.h"

#include "CCallback.h"
#include "SteamCallbacks.h"

#include <array>

class CSteamAchievements final {
public:
    static constexpr int kAchievementCount = 60;

    // Registers the callbacks and, when the store runs and a user is signed in, asks for the stats.
    CSteamAchievements();

    // Adds one to an integer statistic; false when the store is off, the stats were not received or
    // the statistic cannot be read. Stored by the periodic store, not here.
    bool incrementStat(const char* name);

    void onUserStatsReceived(UserStatsReceived_t* callback);
    void onUserStatsStored(UserStatsStored_t* callback);
    void onAchievementStored(UserAchievementStored_t* callback);

    int32 appId = 0;
    Achievement_t* table = nullptr;
    int count = 0;
    bool statsReceived = false;

private:
    std::array<Achievement_t, kAchievementCount> _achievements;
    CCallback<CSteamAchievements, UserStatsReceived_t> _statsReceivedCallback;
    CCallback<CSteamAchievements, UserStatsStored_t> _statsStoredCallback;
    CCallback<CSteamAchievements, UserAchievementStored_t> _achievementStoredCallback;
};
