// Fuzzes the settings file as the game reads it at start: loaded, completed with the defaults,
// saved, and its index settings read.
#include "FuzzFiles.h"
#include "SameValue.h"

#include "core/Settings.h"

#include <cstdlib>

USING_NS_CC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::folder();
    fuzz_files::writeInput(data, size, kSettingsFileName);
    initSettings();
    // The file written back reads as what the game holds (before the reads below add keys).
    const ValueMap written =
        FileUtils::getInstance()->getValueMapFromFile(FileUtils::getInstance()->getWritablePath() + kSettingsFileName);
    if (!fuzz_values::same(Value(written), Value(gameSettings)))
        std::abort();
    for (const char* key : {"Langage", "GPControls", "KBControls"}) {
        const int index = settingIndex(key, 4);
        if (index < 0 || index >= 4) std::abort();
    }
    for (const char* key : {"VolumeGlobal", "VolumeMusic", "VolumeSFX", "VolumeMusicom"})
        (void)gameSettings[key].asInt();
    (void)gameSettings["GPCustom"].asValueMap()["Jump"].asInt();
    (void)gameSettings["KBCustom"].asValueMap()["Jump"].asInt();
    gameSettings.clear();
    return 0;
}
