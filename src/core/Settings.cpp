// Settings: defaults, the start-up load with the move of older files, and the save.
#include "core/Settings.h"

#include "core/SaveSlots.h"

#include "base/ValueKinds.h"
#include "platform/FileUtils.h"

#include <cstdio>
#include <sys/stat.h>
#include <utility>
#include <vector>

USING_NS_CC;

const char* const kSettingsVersion = "1.1.4";
const char* const kSettingsFileName = "configs.plist";

ValueMap gameSettings;

namespace {

// A settings file found among the resources and adopted, deleted once its copy is safely written.
std::string s_foundSettingsToDelete;

std::string writableSettingsPath() {
    return FileUtils::getInstance()->getWritablePath() + kSettingsFileName;
}

ValueMap makeDictionary(const std::vector<std::pair<const char*, int>>& entries) {
    ValueMap dict;
    for (const auto& entry : entries)
        dict[entry.first] = Value(entry.second);
    return dict;
}

// The defaults, in the order they are filled in.
std::vector<std::pair<std::string, Value>> defaultSettings() {
    // Pad button numbers per action ("Enter" for the pad where the keyboard has "Start").
    const ValueMap pad = makeDictionary({{"Ok", 0},
                                         {"Enter", 7},
                                         {"Cancel", 1},
                                         {"Back", 6},
                                         {"Copy", 2},
                                         {"Erase", 3},
                                         {"PauseResume", 7},
                                         {"PauseQuitGame", 3},
                                         {"PauseSave", 2},
                                         {"Jump", 0},
                                         {"Attack", 2},
                                         {"Musicom", 3},
                                         {"Lexicom", 2}});
    // SFML key codes: 20 U, 58 Return, 15 P, 36 Escape, 2 C, 66 Delete, 14 O, 8 I.
    const ValueMap keyboard = makeDictionary({{"Ok", 20},
                                              {"Start", 58},
                                              {"Cancel", 15},
                                              {"Back", 36},
                                              {"Copy", 2},
                                              {"Erase", 66},
                                              {"PauseResume", 36},
                                              {"PauseQuitGame", 14},
                                              {"PauseSave", 8},
                                              {"Jump", 20},
                                              {"Attack", 8},
                                              {"Musicom", 14},
                                              {"Lexicom", 8}});
    return {
        {"GPControls", Value(0)},      {"GPCustom", Value(pad)},     {"KBControls", Value(0)},
        {"KBCustom", Value(keyboard)}, {"VolumeGlobal", Value(50)},  {"VolumeMusic", Value(50)},
        {"VolumeSFX", Value(50)},      {"VolumeMusicom", Value(50)}, {"Fullscreen", Value(false)},
        {"Langage", Value(0)},
    };
}

// True when found should replace target: target is missing, or found was written after it.
// A found copy that could not be deleted is older than the copy made from it, so it moves once.
bool isNewerThan(const std::string& found, const std::string& target) {
    struct stat foundStat;
    struct stat targetStat;
    if (::stat(found.c_str(), &foundStat) != 0) return false;
    if (::stat(target.c_str(), &targetStat) != 0) return true;
    if (foundStat.st_dev == targetStat.st_dev && foundStat.st_ino == targetStat.st_ino) return false;
    const timespec& a = foundStat.st_mtim;
    const timespec& b = targetStat.st_mtim;
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

void deleteFoundCopy(const std::string& path) {
    if (std::remove(path.c_str()) != 0)
        CCLOG("%s: moved to the writable folder, but this copy cannot be deleted", path.c_str());
    FileUtils::getInstance()->purgeCachedEntries();
}

// Moves a save slot an older release kept among the resources into the writable folder.
void moveSaveSlot(int slot) {
    FileUtils* files = FileUtils::getInstance();
    const std::string found = files->fullPathForFilename("savedStates" + std::to_string(slot) + ".bin");
    if (found.empty() || !isNewerThan(found, saveSlotPath(slot))) return;
    // A found file that is not a save (already reported by the reader) stays where it is.
    const ValueMap state = readValueMapFromBase64File(found);
    if (state.empty()) return;
    // Through the temporary file, so a failed copy leaves the writable slot as it was.
    if (!writeSaveSlotVerified(slot, state) || loadSaveSlot(slot) != state) {
        CCLOG("%s: could not be copied to the writable folder; left where it is", found.c_str());
        return;
    }
    deleteFoundCopy(found);
}

void moveSaveSlots() {
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
        moveSaveSlot(slot);
}

ValueMap readWritableSettings() {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = writableSettingsPath();
    // No file yet is the first start, not an error.
    if (!files->isFileExist(path)) return ValueMap();
    return files->getValueMapFromFile(path);
}

} // namespace

bool isMovableSettingsVersion(const std::string& version) {
    if (version.size() < 3 || version[0] > '1') return false;
    if (version[2] == '2') return true;
    return version[2] == '3' && version.size() >= 5 && version[4] < '8';
}

ValueMap& loadConfigs() {
    FileUtils* files = FileUtils::getInstance();
    s_foundSettingsToDelete.clear();
    const std::string found = files->fullPathForFilename(kSettingsFileName);
    if (found.empty()) {
        moveSaveSlots();
    } else {
        ValueMap foundSettings = files->getValueMapFromFile(found);
        auto version = foundSettings.find("Version");
        // Other versions' files are left where they are, with the saves beside them.
        if (version != foundSettings.end() && isMovableSettingsVersion(version->second.asString())) {
            if (isNewerThan(found, writableSettingsPath())) {
                gameSettings = std::move(foundSettings);
                s_foundSettingsToDelete = found;
                moveSaveSlots();
                return gameSettings;
            }
            // Moved by an earlier start but not deleted: the player's own settings count.
            moveSaveSlots();
        }
    }
    gameSettings = readWritableSettings();
    return gameSettings;
}

void initSettings() {
    // The first touch of the writable folder at start: no write of ours is under way yet.
    FileUtils::getInstance()->removeStaleTempFiles();
    ValueMap settings = loadConfigs();
    // Present keys stay as they are, whatever their type; only missing ones get their default. Those
    // of the wrong kind are named once, so a hand-edited file is not taken in silence.
    std::vector<std::string> wrongKinds;
    for (auto& entry : defaultSettings()) {
        auto present = settings.find(entry.first);
        if (present == settings.end()) {
            settings[entry.first] = std::move(entry.second);
            continue;
        }
        if (!isKindOf(present->second, entry.second.getType())) {
            wrongKinds.push_back(entry.first);
            continue;
        }
        if (entry.second.getType() != Value::Type::MAP) continue;
        for (const auto& inner : entry.second.asValueMap()) {
            auto found = present->second.asValueMap().find(inner.first);
            if (found != present->second.asValueMap().end() && !isKindOf(found->second, inner.second.getType()))
                wrongKinds.push_back(entry.first + "/" + inner.first);
        }
    }
    reportWrongKinds(kSettingsFileName, wrongKinds, "they are kept as they are");
    settings["Version"] = Value(kSettingsVersion);
    gameSettings = settings;
    saveConfigs();
    FileUtils* files = FileUtils::getInstance();
    files->purgeCachedEntries();

    if (!s_foundSettingsToDelete.empty()) {
        if (files->getValueMapFromFile(writableSettingsPath()) == gameSettings) {
            deleteFoundCopy(s_foundSettingsToDelete);
        } else {
            CCLOG("%s: could not be copied to the writable folder; left where it is",
                  s_foundSettingsToDelete.c_str());
        }
        s_foundSettingsToDelete.clear();
    }
}

bool saveConfigs() {
    const std::string path = writableSettingsPath();
    // The property-list writer replaces the file in one step; the old settings stay until then.
    if (writeValueMapToFile(gameSettings, path)) return true;
    CCLOG("%s: the settings could not be saved", path.c_str());
    return false;
}

int settingIndex(const std::string& key, int count) {
    const int value = gameSettings[key].asInt();
    return value >= 0 && value < count ? value : 0;
}
