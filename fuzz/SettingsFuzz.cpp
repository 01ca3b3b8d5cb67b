// Fuzzes the settings file as the game reads it at start: loaded, completed with the defaults,
// saved, and its index settings read.
#include "FuzzFiles.h"

#include "shell/Settings.h"

#include <cmath>
#include <cstdlib>

USING_NS_CC;

namespace {

// Map equality, except that a NaN real equals itself.
bool same(const Value& a, const Value& b);
bool sameSettings(const ValueMap& x, const ValueMap& y) {
    if (x.size() != y.size()) return false;
    for (const auto& entry : x) {
        auto other = y.find(entry.first);
        if (other == y.end() || !same(entry.second, other->second)) return false;
    }
    return true;
}
bool same(const Value& a, const Value& b) {
    if (a.getType() == Value::Type::DOUBLE && b.getType() == Value::Type::DOUBLE)
        return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    if (a.getType() == Value::Type::MAP && b.getType() == Value::Type::MAP)
        return sameSettings(a.asValueMap(), b.asValueMap());
    if (a.getType() == Value::Type::VECTOR && b.getType() == Value::Type::VECTOR) {
        const auto& x = a.asValueVector();
        const auto& y = b.asValueVector();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i])) return false;
        return true;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_files::folder();
    fuzz_files::writeInput(data, size, kSettingsFileName);
    initSettings();
    // The file written back reads as what the game holds (before the reads below add keys).
    if (!sameSettings(FileUtils::getInstance()->getValueMapFromFile(FileUtils::getInstance()->getWritablePath() +
                                                                    kSettingsFileName),
                      gameSettings))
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
