// Achievements and statistics over the local store, and the overlay pause.
#include "ShellFolders.h"

#include "shell/AppDelegate.h"
#include "core/GameGlobals.h"
#include "core/SteamManager.h"

#include "SteamApi.h"
#include "SteamStore.h"

#include <cstdio>
#include <cstring>

// Drives achievements, statistics and the overlay pause through the same calls the game uses, over
// a local store that keeps its data in a file in the writable folder. A run goes from startRun()
// through a first updateSteam(), which delivers the stats, to endRun(). Until that delivery,
// unlocks and counts are refused. The store, the manager and the Director are singletons shared by
// all tests, so the fixture resets or empties them around each one.
USING_NS_CC;

namespace {

class SteamTest : public ShellFolders {
protected:
    void SetUp() override {
        ShellFolders::SetUp();
        SteamStore::getInstance()->reset();
        Director::getInstance()->reset();
    }

    // The run ends while the folders and FileUtils still exist; the base TearDown, which destroys
    // FileUtils, comes last.
    void TearDown() override {
        endRun();
        SteamStore::getInstance()->reset();
        Director::getInstance()->reset();
        ShellFolders::TearDown();
    }

    // What start-up does for the store, without the rest of it.
    void startRun() {
        // The achievements object is made only if the store started, so a null pointer is the
        // normal state of a run without it.
        steamAvailable = SteamAPI_Init();
        if (steamAvailable) manager()->achievements = new CSteamAchievements();
    }

    // Can be called twice or after a failed start, since deleting a null pointer does nothing.
    // Tests that end a run themselves rely on this when TearDown calls it again. The pointer is
    // cleared because the manager outlives the run.
    void endRun() {
        delete manager()->achievements;
        manager()->achievements = nullptr;
        SteamAPI_Shutdown();
        steamAvailable = false;
    }

    static SteamManager* manager() { return SteamManager::getInstance(); }

    // Needs a started run, as it reads the achievements object unchecked. The result points into
    // that object's table and is invalid after endRun(); an unknown name gives null.
    static const Achievement_t* find(const char* apiName) {
        CSteamAchievements* achievements = manager()->achievements;
        for (int i = 0; i < achievements->count; ++i) {
            if (std::strcmp(achievements->table[i].m_pchAchievementID, apiName) == 0)
                return &achievements->table[i];
        }
        return nullptr;
    }

    static int32 stat(const char* name) {
        // Starting at -1 tells a lookup that wrote nothing apart from a statistic that is really
        // 0.
        int32 value = -1;
        SteamUserStats()->GetStat(name, &value);
        return value;
    }
};

TEST_F(SteamTest, StoreNotRunningRecordsNothing) {
    // Must come before startRun(), because the client's state is what makes SteamAPI_Init() fail.
    SteamStore::getInstance()->setClientRunning(false);
    startRun();
    EXPECT_FALSE(steamAvailable);
    EXPECT_EQ(manager()->achievements, nullptr);
    EXPECT_FALSE(manager()->setAchievement("ACH_BOUNCE"));
    // Both are called with no achievements object and must cope with that, as the game's timers
    // may call them whether or not the store started.
    SteamManager::storeStats(0.0f);
    SteamManager::updateSteam(0.0f);
    EXPECT_EQ(SteamUserStats(), nullptr);
    EXPECT_FALSE(exists(writable + SteamStore::kFileName));
}

TEST_F(SteamTest, NothingCountsBeforeTheStatsArrive) {
    startRun();
    ASSERT_TRUE(steamAvailable);
    CSteamAchievements* achievements = manager()->achievements;
    EXPECT_FALSE(achievements->statsReceived);
    EXPECT_FALSE(achievements->incrementStat("Kills"));
    EXPECT_FALSE(manager()->setAchievement("ACH_BOUNCE"));

    // This call hands over the pending stats and turns statsReceived on. The refused increment
    // above left no trace, so Kills starts at 0 and two increments give 2.
    SteamManager::updateSteam(0.0f);
    ASSERT_TRUE(achievements->statsReceived);
    EXPECT_EQ(stat("Kills"), 0);
    EXPECT_TRUE(achievements->incrementStat("Kills"));
    EXPECT_TRUE(achievements->incrementStat("Kills"));
    EXPECT_EQ(stat("Kills"), 2);
}

TEST_F(SteamTest, AnUnlockAndTheStoredStatsPersistAcrossRuns) {
    startRun();
    SteamManager::updateSteam(0.0f);
    ASSERT_EQ(manager()->achievements->count, 60);
    EXPECT_FALSE(find("ACH_BOUNCE")->m_bAchieved);
    EXPECT_TRUE(manager()->setAchievement("ACH_BOUNCE"));
    // Unlocking again is harmless.
    EXPECT_TRUE(manager()->setAchievement("ACH_BOUNCE"));
    manager()->achievements->incrementStat("Deaths");
    SteamUserStats()->SetStat("Coffres", 154);
    SteamManager::storeStats(0.0f);
    endRun();

    // The second run builds a new achievements object, so the unlocked flag and the counts below
    // can only have come from what the store kept.
    startRun();
    SteamManager::updateSteam(0.0f);
    ASSERT_TRUE(manager()->achievements->statsReceived);
    EXPECT_TRUE(find("ACH_BOUNCE")->m_bAchieved);
    EXPECT_FALSE(find("ACH_ENDGAME")->m_bAchieved);
    EXPECT_EQ(stat("Deaths"), 1);
    EXPECT_EQ(stat("Coffres"), 154);
}

// The game asks the store to keep the stats every few seconds: the file is written only when what
// it holds would change, or when it holds a value of the wrong kind.
TEST_F(SteamTest, TheStoreFileIsWrittenOnlyWhenItWouldChange) {
    const std::string file = writable + SteamStore::kFileName;
    startRun();
    SteamManager::updateSteam(0.0f);
    SteamUserStats()->SetStat("Coffres", 3);
    SteamManager::storeStats(0.0f);
    ASSERT_TRUE(exists(file));

    // Deleting the file makes any write visible: if it is there again after the calls that follow,
    // something wrote it.
    std::remove(file.c_str());
    SteamManager::storeStats(0.0f);
    SteamUserStats()->SetStat("Coffres", 3);
    manager()->setAchievement("ACH_BOUNCE");
    // The unlock just above is a real change and may write the file, so it is deleted again before
    // the repeated unlock and store, which must not.
    std::remove(file.c_str());
    manager()->setAchievement("ACH_BOUNCE");
    SteamManager::storeStats(0.0f);
    EXPECT_FALSE(exists(file)) << "nothing changed since the last write";
    SteamUserStats()->SetStat("Coffres", 4);
    SteamManager::storeStats(0.0f);
    ASSERT_TRUE(exists(file));
    EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(file)["Stats"].asValueMap()["Coffres"].asInt(), 4);
    endRun();

    // The statistic is planted as a string. Loading has to read it as 5, and the next store has to
    // rewrite it as an integer even though the number is the same.
    ValueMap stats{{"Coffres", Value("5")}};
    ValueMap data{{"Stats", Value(stats)}};
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(data, file));
    startRun();
    SteamManager::updateSteam(0.0f);
    SteamManager::storeStats(0.0f);
    const Value stored = FileUtils::getInstance()->getValueMapFromFile(file)["Stats"].asValueMap()["Coffres"];
    // The type check carries the test, because asInt() would turn the string "5" into 5 as well.
    EXPECT_EQ(stored.getType(), Value::Type::INTEGER);
    EXPECT_EQ(stored.asInt(), 5);
}

// Each message is wrong in exactly one field: the first has a good result but another game's id,
// the second the right id but a failed result. Accepting either would turn statsReceived on.
TEST_F(SteamTest, StatsOfAnotherGameOrAFailedRequestAreIgnored) {
    startRun();
    CSteamAchievements* achievements = manager()->achievements;
    UserStatsReceived_t other{};
    other.m_nGameID = SteamStore::kAppId + 1;
    other.m_eResult = k_EResultOK;
    achievements->onUserStatsReceived(&other);
    UserStatsReceived_t failed{};
    failed.m_nGameID = SteamStore::kAppId;
    failed.m_eResult = k_EResultFail;
    achievements->onUserStatsReceived(&failed);
    EXPECT_FALSE(achievements->statsReceived);
}

TEST_F(SteamTest, OverlayFreezesTheGameButKeepsDrawingUntilItCloses) {
    AppDelegate app;
    startRun();
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    int gameTicks = 0;
    // Stands in for game logic: it ticks on each frame the normal scheduler runs. The counter is
    // captured by reference, so the callback must not fire once the test body has returned.
    director->getScheduler()->schedule([&gameTicks](float) { ++gameTicks; }, this, 0.0f, false, "game");
    director->getScheduler()->schedule(&SteamManager::updateSteam, this, 1.0f, kRepeatForever, 0.0f, false,
                                       "UpdateSteam");
    director->runFrames(3, 1.0f / 60.0f);
    const int ticksBefore = gameTicks;
    ASSERT_GT(ticksBefore, 0);

    SteamStore::getInstance()->setOverlayShown(true);
    SteamManager::updateSteam(0.0f);
    EXPECT_TRUE(director->isPaused());
    // Paused and animating together is the state wanted here: the normal scheduler stops, but
    // frames are still drawn so that the overlay can be shown over the game.
    EXPECT_TRUE(director->isAnimating());
    const unsigned int framesBefore = director->getTotalFrames();
    director->runFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(gameTicks, ticksBefore);
    EXPECT_EQ(director->getTotalFrames(),
              framesBefore + 9); // the first frame after the start carries no time

    // Closing is noticed by the unpaused scheduler's servicing, since "UpdateSteam" stands still.
    SteamStore::getInstance()->setOverlayShown(false);
    // Three frames last 0.05 seconds, so the resume has to come from the per-frame servicing and
    // not from a timer of one second.
    director->runFrames(3, 1.0f / 60.0f);
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(director->isAnimating());
    director->runFrames(3, 1.0f / 60.0f);
    EXPECT_GT(gameTicks, ticksBefore);
    // The helper timer must remove itself on resume; left scheduled, it would go on running beside
    // the normal "UpdateSteam".
    EXPECT_FALSE(director->getUnpausedScheduler()->isScheduled("UpdateSteamBis", manager()));
}

} // namespace
