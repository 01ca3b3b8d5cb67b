// The achievement table and the user's statistics.
#include "core/CSteamAchievements.h"

#include "core/GameGlobals.h"

#include "SteamApi.h"

#include <cstring>

namespace {

// Holds the built-in achievement names and keeps a working table of them in step with Steam. The
// constructor fills the table from these rows and, when Steam is available and the user is logged
// on, asks for the user's statistics. The answer comes later in onUserStatsReceived, which sets
// statsReceived and overwrites the unlocked flags and texts with Steam's. Until then incrementStat
// refuses to work, since there is no value to add to.
struct AchievementName {
    const char* apiName;
    const char* displayName;
};

// By id; ids 0-4, 10-16 and 51 follow the statistics and are never unlocked by name.
const AchievementName kAchievementNames[CSteamAchievements::kAchievementCount] = {
    {"ACH_KILL_50", "Kill 50"},
    {"ACH_KILL_100", "Kill 100"},
    {"ACH_KILL_200", "Kill 200"},
    {"ACH_KILL_500", "Kill 500"},
    {"ACH_KILL_1000", "Kill 1000"},
    {"ACH_KILL_VIVAZED", "Vivazed Defeated"},
    {"ACH_KILL_TARA", "Tara Defeated"},
    {"ACH_KILL_HARAO", "Harao Defeated"},
    {"ACH_KILL_RAIZARA", "Raizara Defeated"},
    {"ACH_KILL_ANGUIS", "Anguis Defeated"},
    {"ACH_KILLED", "Killed 100 times"},
    {"ACH_BILLES_200", "Get 200 Marbles"},
    {"ACH_BILLES_500", "Get 500 Marbles"},
    {"ACH_BILLES_1000", "Get 1000 Marbles"},
    {"ACH_BILLES_2000", "Get 2000 Marbles"},
    {"ACH_BILLES_5000", "Get 5000 Marbles"},
    {"ACH_BILLES_9999", "Get 9999 Marbles"},
    {"ACH_EPEE_2", "Get the Sword Lvl2"},
    {"ACH_EPEE_3", "Get the Sword Lvl3"},
    {"ACH_TUNIQUE_2", "Get the Cloth Lvl2"},
    {"ACH_TUNIQUE_3", "Get the Cloth Lvl3"},
    {"ACH_TUNIQUE_4", "Get the Cloth Lvl4"},
    {"ACH_RING_1", "Get the Ring Lvl1"},
    {"ACH_RING_2", "Get the Ring Lvl2"},
    {"ACH_BUOY", "Get the Buoy"},
    {"ACH_DOUBLEJUMP", "Get the Double Jump"},
    {"ACH_WALLJUMP", "Get the Wall Jump"},
    {"ACH_MASTERSCROLL", "Get the Masterscroll"},
    {"ACH_ORB_RED", "Get the Red Orb"},
    {"ACH_ORB_YELLOW", "Get the Yellow Orb"},
    {"ACH_ORB_BLUE", "Get the Blue Orb"},
    {"ACH_ORB_GREEN", "Get the Green Orb"},
    {"ACH_STARROAD", "Finish the Lanf of the Stars"},
    {"ACH_CATACOMBS", "Finish the Catacombs"},
    {"ACH_BERRIES", "Get a Token from Berries"},
    {"ACH_BUGS", "Get a Token from Bugs"},
    {"ACH_STARS", "Get a Token from Stars"},
    {"ACH_DIAMS", "Get a Token from Diamonds"},
    {"ACH_LUCIOLES_1", "Get Your First Firefly"},
    {"ACH_LUCIOLES_10", "Get 10 fireflies"},
    {"ACH_LUCIOLES_20", "Get 20 Fireflies"},
    {"ACH_LUCIOLES_30", "Get 30 Fireflies"},
    {"ACH_LUCIOLES_40", "Get 40 Fireflies"},
    {"ACH_LUCIOLES_50", "Get All Fireflies"},
    {"ACH_CRISTAL", "Use a Crystal"},
    {"ACH_BOUNCE", "Bounce 10 Times"},
    {"ACH_GUARDIAN_EARTH", "Earth Guardian Ok"},
    {"ACH_GUARDIAN_ICE", "Ice Guardian Ok"},
    {"ACH_GUARDIAN_SWAMP", "Swamp Guardian Ok"},
    {"ACH_FULLLIFE", "Collect All Life Container"},
    {"ACH_ENDGAME", "End Game"},
    {"ACH_COFFRES", "Who's Your Daddy?"},
    {"ACH_OPEN_DARKPALACE", "DarkPalace Opened"},
    {"ACH_ENDNGP_1", "End NewGame+ lvl1"},
    {"ACH_ENDNGP_2", "End NewGame+ lvl2"},
    {"ACH_ENDNGP_3", "End NewGame+ lvl3"},
    {"ACH_ENDNGP_4", "End NewGame+ lvl4"},
    {"ACH_ENDNGP_5", "End NewGame+ lvl5"},
    {"ACH_ENDNGP_6", "End NewGame+ lvl6"},
    {"ACH_LEXICOM", "Lexicom Complete"},
};

// Copies text into a fixed field, cut to fit with its terminating zero.
template <size_t N> void copyText(char (&field)[N], const char* text) {
    // strncpy writes no terminating zero when the text fills the space, so the last byte is set by
    // hand. In a field of 8 bytes "Kill 1000" becomes "Kill 10". A null text gives an empty field.
    // The cut counts bytes and can split a multi-byte character.
    std::strncpy(field, text ? text : "", N - 1);
    field[N - 1] = '\0';
}

} // namespace

CSteamAchievements::CSteamAchievements()
    : _statsReceivedCallback(this, &CSteamAchievements::onUserStatsReceived),
      _statsStoredCallback(this, &CSteamAchievements::onUserStatsStored),
      _achievementStoredCallback(this, &CSteamAchievements::onAchievementStored) {
    // The row index is the id, so moving a row in the name table renumbers the achievements after
    // it.
    for (int id = 0; id < kAchievementCount; ++id) {
        Achievement_t& achievement = _achievements[id];
        achievement.m_eAchievementID = id;
        // Points at a string literal in the name table, so there is nothing to free; the two texts
        // below are copied because Steam's later replace them.
        achievement.m_pchAchievementID = kAchievementNames[id].apiName;
        copyText(achievement.m_rgchName, kAchievementNames[id].displayName);
        copyText(achievement.m_rgchDescription, "");
        achievement.m_bAchieved = false;
        achievement.m_iIconImage = 0;
    }
    // Without Steam the rows are still filled, but appId, table and count are not set here and no
    // statistics are requested.
    if (!steamAvailable || !SteamUtils()) return;
    appId = static_cast<int32>(SteamUtils()->GetAppID());
    table = _achievements.data();
    count = kAchievementCount;
    // Only sends the request. Steam delivers the result through the callback, when the game next
    // runs its Steam callbacks after the answer arrives.
    if (SteamUserStats() && SteamUser() && SteamUser()->BLoggedOn()) SteamUserStats()->RequestCurrentStats();
}

// Reads the current value and writes it back one higher, so 49 becomes 50. It returns false and
// changes nothing without Steam, before the statistics have arrived, or when Steam cannot read the
// name as an integer statistic.
bool CSteamAchievements::incrementStat(const char* name) {
    if (!steamAvailable || !statsReceived || !SteamUserStats()) return false;
    int32 value = 0;
    if (!SteamUserStats()->GetStat(name, &value)) return false;
    // Changes the value in Steam's local copy only; it reaches the server with a later StoreStats,
    // which is not called here.
    SteamUserStats()->SetStat(name, value + 1);
    return true;
}

void CSteamAchievements::onUserStatsReceived(UserStatsReceived_t* callback) {
    if (!steamAvailable || !SteamUserStats()) return;
    // m_nGameID is a 64-bit game id, equal to the app id for an ordinary app. Results for another
    // game are dropped here.
    if (static_cast<uint64>(appId) != callback->m_nGameID) return;
    // A failed request leaves statsReceived as it was, so if no result has come yet, incrementStat
    // goes on returning false.
    if (callback->m_eResult != k_EResultOK) return;
    statsReceived = true;
    ISteamUserStats* stats = SteamUserStats();
    for (int i = 0; i < count; ++i) {
        Achievement_t& achievement = table[i];
        stats->GetAchievement(achievement.m_pchAchievementID, &achievement.m_bAchieved);
        // The returned text belongs to Steam, so it is copied into the row's own field. From here
        // on the name is Steam's and no longer the built-in one.
        copyText(achievement.m_rgchName,
                 stats->GetAchievementDisplayAttribute(achievement.m_pchAchievementID, "name"));
        copyText(achievement.m_rgchDescription,
                 stats->GetAchievementDisplayAttribute(achievement.m_pchAchievementID, "desc"));
    }
}

void CSteamAchievements::onUserStatsStored(UserStatsStored_t*) {
    // A failed store is sent again by the next periodic store.
}

// Takes no action on the notice, but has to exist because the constructor binds it to its
// callback.
void CSteamAchievements::onAchievementStored(UserAchievementStored_t*) {}
