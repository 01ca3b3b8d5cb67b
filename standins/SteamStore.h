// Our stand-in for the store client: the user's statistics and achievements kept in a local file.
//
// The file is "storestats.plist" in the writable folder: a "Stats" dictionary of integers and an
// "Achievements" dictionary of booleans. It is read when the game asks for the current stats and
// written by StoreStats when what it holds would change. Callback records are queued and delivered
// by SteamAPI_RunCallbacks.
// Tests switch the client to "not running" (SteamAPI_Init fails) or show and hide the overlay.
#pragma once

#include "ISteamUser.h"
#include "ISteamUserStats.h"
#include "ISteamUtils.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

class CCallbackBase;

class SteamStore final : public ISteamUserStats, public ISteamUser, public ISteamUtils {
public:
    // The id the store reports for this game.
    static constexpr AppId_t kAppId = 1706040;
    static constexpr const char* kFileName = "storestats.plist";

    static SteamStore* getInstance();

    // --- switches (tests) ---
    // A client that is not running makes SteamAPI_Init fail.
    void setClientRunning(bool running) { _clientRunning = running; }
    bool isClientRunning() const { return _clientRunning; }
    void setLoggedOn(bool loggedOn) { _loggedOn = loggedOn; }
    // Opens or closes the overlay: a GameOverlayActivated_t is queued for the next RunCallbacks.
    void setOverlayShown(bool shown);
    // Back to a running, signed-in client, not started, nothing queued (receivers stay registered).
    void reset();

    // --- the entry points behind SteamApi.h ---
    bool start();
    void shutdown();
    bool isStarted() const { return _started; }
    void runCallbacks();
    void registerCallback(CCallbackBase* callback);
    void unregisterCallback(CCallbackBase* callback);

    // --- ISteamUserStats ---
    bool RequestCurrentStats() override;
    bool GetStat(const char* name, int32* data) override;
    bool SetStat(const char* name, int32 data) override;
    bool GetAchievement(const char* name, bool* achieved) override;
    bool SetAchievement(const char* name) override;
    const char* GetAchievementDisplayAttribute(const char* name, const char* key) override;
    bool StoreStats() override;

    // --- ISteamUser ---
    bool BLoggedOn() override { return _started && _loggedOn; }

    // --- ISteamUtils ---
    AppId_t GetAppID() override { return kAppId; }

private:
    SteamStore() = default;

    struct Pending {
        int id;
        std::vector<unsigned char> record;
    };
    template <class P> void post(const P& record) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
        _queue.push_back(Pending{P::k_iCallback, std::vector<unsigned char>(bytes, bytes + sizeof(P))});
    }
    std::string filePath() const;
    void load();
    bool save() const;

    bool _clientRunning = true;
    bool _loggedOn = true;
    bool _started = false;
    bool _statsLoaded = false;
    // Set since the file was last read or written: the next StoreStats writes it.
    bool _unstored = false;
    std::map<std::string, int32> _stats;
    std::map<std::string, bool> _achievements;
    // Achievements already reported as stored, so each unlock is reported once.
    std::set<std::string> _storedAchievements;
    std::vector<CCallbackBase*> _callbacks;
    std::vector<Pending> _queue;
};
