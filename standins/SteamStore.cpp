// The local store client: statistics and achievements in a property list of the writable folder.
#include "SteamStore.h"

#include "CCallbackBase.h"

#include "base/ValueKinds.h"
#include "platform/FileUtils.h"

#include <algorithm>
#include <cstring>

USING_NS_CC;

namespace {
const char* const kStatsKey = "Stats";
const char* const kAchievementsKey = "Achievements";
} // namespace

SteamStore* SteamStore::getInstance() {
    // Lives for the whole process, like the client it stands for.
    static SteamStore* instance = new SteamStore();
    return instance;
}

void SteamStore::setOverlayShown(bool shown) {
    GameOverlayActivated_t record{};
    record.m_bActive = shown ? 1 : 0;
    post(record);
}

void SteamStore::reset() {
    _clientRunning = true;
    _loggedOn = true;
    shutdown();
}

bool SteamStore::start() {
    if (!_clientRunning) return false;
    _started = true;
    return true;
}

void SteamStore::shutdown() {
    _started = false;
    _statsLoaded = false;
    _stats.clear();
    _achievements.clear();
    _storedAchievements.clear();
    _unstored = false;
    _queue.clear();
}

void SteamStore::runCallbacks() {
    if (!_started) return;
    // Records posted by a receiver wait for the next call, so one call always ends.
    std::vector<Pending> batch;
    batch.swap(_queue);
    for (Pending& pending : batch) {
        const std::vector<CCallbackBase*> receivers = _callbacks;
        for (CCallbackBase* receiver : receivers) {
            // A receiver unregistered by an earlier one in this pass gets nothing.
            if (std::find(_callbacks.begin(), _callbacks.end(), receiver) == _callbacks.end()) continue;
            if (receiver->getICallback() == pending.id) receiver->Run(pending.record.data());
        }
    }
}

void SteamStore::registerCallback(CCallbackBase* callback) {
    if (callback && std::find(_callbacks.begin(), _callbacks.end(), callback) == _callbacks.end())
        _callbacks.push_back(callback);
}

void SteamStore::unregisterCallback(CCallbackBase* callback) {
    _callbacks.erase(std::remove(_callbacks.begin(), _callbacks.end(), callback), _callbacks.end());
}

// --- statistics
// ---------------------------------------------------------------------------------------------

bool SteamStore::RequestCurrentStats() {
    if (!BLoggedOn()) return false;
    load();
    _statsLoaded = true;
    UserStatsReceived_t record{};
    record.m_nGameID = kAppId;
    record.m_eResult = k_EResultOK;
    post(record);
    return true;
}

bool SteamStore::GetStat(const char* name, int32* data) {
    if (!_statsLoaded || !name || !data) return false;
    auto it = _stats.find(name);
    *data = it == _stats.end() ? 0 : it->second;
    return true;
}

bool SteamStore::SetStat(const char* name, int32 data) {
    if (!_statsLoaded || !name) return false;
    auto found = _stats.find(name);
    if (found != _stats.end() && found->second == data) return true;
    _stats[name] = data;
    _unstored = true;
    return true;
}

bool SteamStore::GetAchievement(const char* name, bool* achieved) {
    if (!_statsLoaded || !name || !achieved) return false;
    auto it = _achievements.find(name);
    *achieved = it != _achievements.end() && it->second;
    return true;
}

bool SteamStore::SetAchievement(const char* name) {
    if (!_statsLoaded || !name) return false;
    bool& achieved = _achievements[name];
    if (!achieved) _unstored = true;
    achieved = true;
    return true;
}

const char* SteamStore::GetAchievementDisplayAttribute(const char*, const char*) {
    // The local store keeps no display texts.
    return "";
}

bool SteamStore::StoreStats() {
    if (!_statsLoaded) return false;
    // The file is written only when it would change: the game asks every few seconds, and a
    // verified write on every ask stalls a frame now and then.
    const bool stored = !_unstored || save();
    if (stored) _unstored = false;
    UserStatsStored_t record{};
    record.m_nGameID = kAppId;
    record.m_eResult = stored ? k_EResultOK : k_EResultFail;
    post(record);
    // Like the real client, the call itself succeeds; a failed write is told by the record above.
    if (!stored) return true;
    for (const auto& entry : _achievements) {
        if (!entry.second || !_storedAchievements.insert(entry.first).second) continue;
        UserAchievementStored_t unlocked{};
        unlocked.m_nGameID = kAppId;
        std::strncpy(unlocked.m_rgchAchievementName, entry.first.c_str(),
                     sizeof(unlocked.m_rgchAchievementName) - 1);
        post(unlocked);
    }
    return true;
}

// --- the file
// -----------------------------------------------------------------------------------------------

std::string SteamStore::filePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void SteamStore::load() {
    _stats.clear();
    _achievements.clear();
    _storedAchievements.clear();
    _unstored = false;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = filePath();
    if (!files->isFileExist(path)) return;
    ValueMap data = files->getValueMapFromFile(path);
    // Statistics are numbers and achievements flags, in two dictionaries; other kinds are named
    // once, and are written back as what they read as.
    std::vector<std::string> wrongKinds;
    for (const char* section : {kStatsKey, kAchievementsKey}) {
        auto found = data.find(section);
        if (found == data.end()) continue;
        if (found->second.getType() != Value::Type::MAP) {
            wrongKinds.push_back(section);
            continue;
        }
        for (const auto& value : found->second.asValueMap())
            if (!isKindOf(value.second, Value::Type::INTEGER))
                wrongKinds.push_back(std::string(section) + "/" + value.first);
    }
    reportWrongKinds(path, wrongKinds, "they are read as numbers and written back so");
    if (!wrongKinds.empty()) _unstored = true;
    for (const auto& stat : data[kStatsKey].asValueMap())
        _stats[stat.first] = stat.second.asInt();
    for (const auto& achievement : data[kAchievementsKey].asValueMap()) {
        if (!achievement.second.asBool()) continue;
        _achievements[achievement.first] = true;
        _storedAchievements.insert(achievement.first);
    }
}

bool SteamStore::save() const {
    ValueMap stats;
    for (const auto& stat : _stats)
        stats[stat.first] = Value(stat.second);
    ValueMap achievements;
    for (const auto& achievement : _achievements)
        achievements[achievement.first] = Value(achievement.second);
    ValueMap data;
    data[kStatsKey] = Value(std::move(stats));
    data[kAchievementsKey] = Value(std::move(achievements));
    return FileUtils::getInstance()->writeToFile(data, filePath());
}
