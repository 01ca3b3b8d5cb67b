// The store's callback records and their ids, as the game's achievement code receives them.
#pragma once

#include <cstdint>

typedef int32_t int32;
typedef uint32_t uint32;
typedef uint64_t uint64;
typedef uint8_t uint8;
typedef uint32_t AppId_t;

enum EResult {
    k_EResultOK = 1,
    k_EResultFail = 2,
};

// Sent after RequestCurrentStats once the user's statistics and achievements are known.
struct UserStatsReceived_t {
    static constexpr int k_iCallback = 1101;
    uint64 m_nGameID;
    EResult m_eResult;
};

// Sent after StoreStats.
struct UserStatsStored_t {
    static constexpr int k_iCallback = 1102;
    uint64 m_nGameID;
    EResult m_eResult;
};

// Sent after StoreStats for each achievement newly unlocked.
struct UserAchievementStored_t {
    static constexpr int k_iCallback = 1103;
    uint64 m_nGameID;
    char m_rgchAchievementName[128];
};

// Sent when the store's overlay opens (m_bActive non-zero) or closes.
struct GameOverlayActivated_t {
    static constexpr int k_iCallback = 331;
    uint8 m_bActive;
};
