// The player's settings: one process-wide map, stored as "configs.plist" in the writable folder.
//
// Start-up loads the file, moves settings and saves that an older release left among the game's
// resource files into the writable folder, fills every missing key with its default, stamps the
// version and saves. A found copy moves only when it is newer than the writable one, and is
// deleted only once its copy in the writable folder was written and read back equal, so a copy
// that cannot be deleted (a read-only install) never overwrites the player's newer files again.
#pragma once

#include "base/Value.h"

#include <string>

// The version every settings file is stamped with.
extern const char* const kSettingsVersion;
// The settings file's name, in the writable folder (and, from older releases, among the resources).
extern const char* const kSettingsFileName;

// The settings map; a missing key reads as an empty value (0, false, "").
extern cocos2d::ValueMap gameSettings;

// Fills gameSettings from the files (with the move of older files) and returns it.
cocos2d::ValueMap& loadConfigs();
// Loads, completes with the defaults, stamps the version and saves, once at start-up.
void initSettings();
// Writes gameSettings to the writable folder's "configs.plist"; the old file stays whole until the
// new one is complete. False (and a log line) when the file could not be written.
bool saveConfigs();

// True for the settings versions whose files are moved from the resources: 1.2.x and 1.3.0 to
// 1.3.7 (first character '1' or lower, then '2' third, or '3' third and fifth below '8').
// A character the string does not have fails its test.
bool isMovableSettingsVersion(const std::string& version);

// An index setting ("Langage", "GPControls"): its integer, or 0 when outside 0 .. count - 1.
int settingIndex(const std::string& key, int count);
