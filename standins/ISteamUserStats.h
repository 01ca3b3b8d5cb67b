// The store's user-statistics interface: the statistics and achievements of the signed-in user.
#pragma once

#include "SteamCallbacks.h"

class ISteamUserStats {
public:
    virtual ~ISteamUserStats() = default;

    // Asks for the user's statistics; UserStatsReceived_t answers on a later RunCallbacks.
    virtual bool RequestCurrentStats() = 0;
    // Stats and achievements can be read and changed only once they were received.
    virtual bool GetStat(const char* name, int32* data) = 0;
    virtual bool SetStat(const char* name, int32 data) = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    // "name" or "desc"; "" when the store has no such attribute.
    virtual const char* GetAchievementDisplayAttribute(const char* name, const char* key) = 0;
    // Keeps the changed values; UserStatsStored_t answers on a later RunCallbacks.
    virtual bool StoreStats() = 0;
};
