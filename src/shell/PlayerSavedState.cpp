// Saving and loading the heroine's progress.
#include "shell/PlayerSavedState.h"

#include "shell/GameGlobals.h"
#include "shell/SteamManager.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "world/WorldServices.h"

// Copies the heroine's progress between the live game state and the "Player" map of a progress
// dictionary. Saving gathers runes, life and heart containers, lets the inventory add its own
// keys, then deals with the chest count. Loading reads the same keys back, so a key changed on one
// side must change on the other.
USING_NS_CC;

// Each syllable names a save key, such as "Rune_ra", and its index is also the index into
// runeAvailable.
const char* const PlayerSavedState::kRuneSyllables[12] = {"ra", "ha", "u",  "o",  "ka", "da",
                                                          "i",  "e",  "za", "fa", "ta", "n"};

namespace {

const char* const kSaveFile = "the save slot";

// The reference points into entry, or to the shared Null when the key is absent, so it must not
// outlive the map.
const Value& valueOf(const ValueMap& entry, const std::string& key) {
    auto it = entry.find(key);
    return it != entry.end() ? it->second : Value::Null;
}

bool readBool(const ValueMap& entry, const std::string& key) {
    auto it = entry.find(key);
    return it != entry.end() && it->second.asBool();
}

} // namespace

void PlayerSavedState::save(ValueMap& progress) {
    // An entry of another type is replaced by an empty map, since asValueMap below needs a map.
    if (progress.find("Player") == progress.end() || progress["Player"].getType() != Value::Type::MAP)
        progress["Player"] = Value(ValueMap());
    ValueMap& entry = progress["Player"].asValueMap();

    for (size_t i = 0; i < 12; ++i)
        entry[std::string("Rune_") + kRuneSyllables[i]] = Value(WorldServices::runeAvailable[i]);
    // The word book comes with the rune wheel; its words are written here once it exists.
    entry["Life"] = Value(Interface::life);
    entry["MaxLife"] = Value(Interface::heartContainers);
    Inventory::writeTo(entry);

    auto chests = entry.find("CoffresOpened");
    if (chests == entry.end()) {
        entry["CoffresOpened"] = Value(0);
    } else {
        SteamManager* steam = SteamManager::getInstance();
        if (steam->achievements && steamAvailable && steam->achievements->statsReceived && SteamUserStats())
            SteamUserStats()->SetStat("Coffres", chests->second.asInt());
    }
}

void PlayerSavedState::load(const ValueMap& progress) {
    auto found = progress.find("Player");
    if (found == progress.end()) return;
    const ValueMap& entry = found->second.asValueMap();

    for (size_t i = 0; i < 12; ++i)
        WorldServices::runeAvailable[i] = readBool(entry, std::string("Rune_") + kRuneSyllables[i]);
    // Heart containers and life stay within what the heart bar can show; the save's other counts
    // are the inventory's own.
    const int containers = clampedInt(valueOf(entry, "MaxLife"), 0, kMaxHeartContainers, kSaveFile, "MaxLife");
    // The containers go first, so that the saved life assigned next is the value that stands.
    Interface::setHeartContainers(containers);
    Interface::life = clampedInt(valueOf(entry, "Life"), 0, 2 * kMaxHeartContainers, kSaveFile, "Life");
    Inventory::readFrom(entry);
}
