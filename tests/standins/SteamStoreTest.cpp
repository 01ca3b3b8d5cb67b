// The local store's callback servicing: queued records reach their receivers on RunCallbacks only.
#include "SteamStore.h"
#include "CCallback.h"
#include "SteamApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stores the overlay records it receives as bools in order of arrival, so a test can compare both
// their values and how many came.
class OverlayWatcher {
public:
    OverlayWatcher() : _callback(this, &OverlayWatcher::onOverlay) {}
    void onOverlay(GameOverlayActivated_t* record) { seen.push_back(record->m_bActive != 0); }
    std::vector<bool> seen;

private:
    CCallback<OverlayWatcher, GameOverlayActivated_t> _callback;
};

TEST(SteamStoreTest, RecordsWaitForRunCallbacksAndGoToLiveReceiversOnly) {
    SteamStore* store = SteamStore::getInstance();
    store->reset();
    ASSERT_TRUE(SteamAPI_Init());
    OverlayWatcher watcher;
    {
        // This receiver is alive when the record is queued but destroyed before the queue is
        // serviced, so delivery must skip it; calling it would use a dead object.
        OverlayWatcher gone;
        store->setOverlayShown(true);
    }
    EXPECT_TRUE(watcher.seen.empty());
    SteamAPI_RunCallbacks();
    EXPECT_EQ(watcher.seen, std::vector<bool>{true});
    store->setOverlayShown(false);
    SteamAPI_RunCallbacks();
    // A second run with nothing new queued: a record delivered twice would make the list true,
    // false, false.
    SteamAPI_RunCallbacks();
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false}));
    store->reset();
}

TEST(SteamStoreTest, NothingIsReadOrSetBeforeTheStatsWereRequested) {
    SteamStore* store = SteamStore::getInstance();
    store->reset();
    EXPECT_EQ(SteamUserStats(), nullptr);
    ASSERT_TRUE(SteamAPI_Init());
    int32 value = 0;
    // The value is passed by pointer, so the returned bool is what tells a refused read from a
    // real zero.
    EXPECT_FALSE(SteamUserStats()->GetStat("Kills", &value));
    EXPECT_FALSE(SteamUserStats()->SetAchievement("ACH_BOUNCE"));
    EXPECT_FALSE(SteamUserStats()->StoreStats());
    store->setLoggedOn(false);
    EXPECT_FALSE(SteamUserStats()->RequestCurrentStats());
    store->reset();
}

} // namespace
