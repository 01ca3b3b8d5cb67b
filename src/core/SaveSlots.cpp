// Save slot files: reading, the verified write through a temporary file, and the straight write.
#include "core/SaveSlots.h"

#include "core/GameGlobals.h"
#include "core/GameRun.h"

#include "base/Base64.h"
#include "base/ValueKinds.h"
#include "platform/FileUtils.h"
#include "platform/PropertyList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

USING_NS_CC;

namespace {

constexpr int kVerifiedWriteTries = 3;

std::string slotPath(int slot, const char* extension) {
    return FileUtils::getInstance()->getWritablePath() + "savedStates" + std::to_string(slot) + extension;
}

// The Base64 text of XML bytes, as a slot file holds it.
std::string base64Text(const std::string& xml) {
    std::string text;
    base64Encode(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(), text);
    return text;
}

// What a slot file holds: the Base64 text of the state's XML property list, the same bytes the
// property-list writer puts in a file.
std::string slotText(const ValueMap& state) {
    return base64Text(PropertyList::write(state));
}

// Whether the file holds exactly the bytes written. Comparing with the text still in memory
// proves what parsing the file again would: those bytes came from our own writer. Read a piece at a
// time, so the check needs no second copy of the slot.
bool landedAsWritten(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char piece[16384];
    size_t checked = 0;
    bool same = true;
    while (same) {
        const size_t got = std::fread(piece, 1, sizeof piece, file);
        if (got == 0) break;
        same = checked + got <= text.size() && std::memcmp(piece, text.data() + checked, got) == 0;
        checked += got;
    }
    same = same && !std::ferror(file) && checked == text.size();
    std::fclose(file);
    return same;
}

// The straight write: the slot's text replaces the file in one step, so a crash leaves the old
// slot or the new one, never a cut or plain one.
bool writeStraight(const ValueMap& state, const std::string& path) {
    const std::string text = slotText(state);
    return FileUtils::getInstance()->writeFileAtomically(path, text.data(), text.size());
}

// A slot to continue names the map its run enters; without one the run would start in a world with
// no rooms. The end save enters the game's own map and needs none.
bool namesLoadableMap(const ValueMap& state, const std::string& path) {
    if (state.find("Player") == state.end()) return true;
    auto end = state.find("EndGame");
    if (end != state.end() && end->second.getType() == Value::Type::MAP) {
        auto endSave = end->second.asValueMap().find("EndSave");
        if (endSave != end->second.asValueMap().end() && endSave->second.asBool()) return true;
    }
    std::string name;
    auto entry = state.find("Entry");
    if (entry != state.end() && entry->second.getType() == Value::Type::MAP) {
        auto map = entry->second.asValueMap().find("EntryMap");
        if (map != entry->second.asValueMap().end() && map->second.getType() == Value::Type::STRING)
            name = map->second.asString() + ".plist";
    }
    FileUtils* files = FileUtils::getInstance();
    // A name leaving the resource tree is logged by the check itself.
    if (!name.empty() && !files->isResourceName(name, path)) return false;
    if (!name.empty() && files->isFileExist(name)) return true;
    CCLOG("%s: names no map that can be loaded (\"%s\"); the slot reads as empty and its file is kept", path.c_str(),
          name.c_str());
    return false;
}

// Every section of a slot is a dictionary, and its entry names the map by text and the room and the
// object by number. Other kinds are named in one line; the game reads them as it can.
void reportWrongKindsInSlot(const ValueMap& state, const std::string& path) {
    std::vector<std::string> wrong;
    for (const auto& section : state)
        if (!isKindOf(section.second, Value::Type::MAP)) wrong.push_back(section.first);
    auto entry = state.find("Entry");
    if (entry != state.end() && entry->second.getType() == Value::Type::MAP) {
        const ValueMap& at = entry->second.asValueMap();
        const std::pair<const char*, Value::Type> fields[] = {
            {"EntryMap", Value::Type::STRING}, {"EntryRoom", Value::Type::INTEGER}, {"EntryObject", Value::Type::INTEGER}};
        for (const auto& field : fields) {
            auto found = at.find(field.first);
            if (found != at.end() && !isKindOf(found->second, field.second))
                wrong.push_back(std::string("Entry/") + field.first);
        }
    }
    reportWrongKinds(path, wrong, "the game reads them as it can");
}

} // namespace

bool writeSaveSlotVerified(int slot, const ValueMap& state) {
    FileUtils* files = FileUtils::getInstance();
    const std::string tmp = saveSlotTempPath(slot);
    const std::string bin = saveSlotPath(slot);
    // Kept from one save to the next: a slot is written again and again at about the same size,
    // and fresh buffers that large would pay for their memory's first touch every time.
    static std::string xml, text;
    PropertyList::write(state, xml);
    // A slot read back must hold at least one entry. The writer leaves out the values it has no
    // form for, so the written dictionary has an entry exactly when the XML names a key.
    const bool holdsAnEntry = xml.find("<key>") != std::string::npos;
    base64Encode(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(), text);
    for (int attempt = 0; attempt < kVerifiedWriteTries; ++attempt) {
        // The ".tmp" file is read back before it may replace the old one.
        if (holdsAnEntry && !text.empty() && files->writeFileSynced(tmp, text.data(), text.size()) &&
            landedAsWritten(tmp, text) && files->replaceFile(tmp, bin))
            return true;
        std::remove(tmp.c_str());
    }
    CCLOG("%s: the save could not be written; the previous save is kept", bin.c_str());
    return false;
}

std::string saveSlotPath(int slot) {
    return slotPath(slot, ".bin");
}

std::string saveSlotTempPath(int slot) {
    return slotPath(slot, ".tmp");
}

Data readFileData(const std::string& path) {
    return FileUtils::getInstance()->getDataFromFile(path);
}

Data readBase64File(const std::string& path) {
    Data decoded;
    Data text = readFileData(path);
    if (text.isNull()) {
        // A missing or unreadable file was already reported by the read.
        if (FileUtils::getInstance()->isFileExist(path)) CCLOG("%s: empty file", path.c_str());
        return decoded;
    }
    std::vector<unsigned char> bytes;
    // A text editor may have wrapped the save file: the lenient decoding reads it still.
    if (!base64Decode(text.getBytes(), static_cast<size_t>(text.getSize()), bytes, Base64Mode::Lenient) ||
        bytes.empty()) {
        CCLOG("%s: not Base64 text", path.c_str());
        return decoded;
    }
    decoded.fastSet(std::move(bytes));
    return decoded;
}

ValueMap readValueMapFromBase64File(const std::string& path) {
    Data bytes = readBase64File(path);
    if (bytes.isNull()) return ValueMap();
    // The engine's property-list parser, naming the file when the bytes are not a property list.
    return PropertyList::readMap(reinterpret_cast<const char*>(bytes.getBytes()),
                                 static_cast<size_t>(bytes.getSize()), path);
}

ValueMap readValueMapFromFile(const std::string& path) {
    return FileUtils::getInstance()->getValueMapFromFile(path);
}

bool writeValueMapToFile(const ValueMap& dict, const std::string& path) {
    return FileUtils::getInstance()->writeToFile(dict, path);
}

bool writeBase64File(const std::string& path, const Data& data) {
    char* encoded = nullptr;
    const int length =
        data.isNull() ? 0
                      : base64Encode(data.getBytes(), static_cast<unsigned int>(data.getSize()), &encoded);
    Data text;
    if (encoded && length > 0) text.copy(reinterpret_cast<const unsigned char*>(encoded), length);
    std::free(encoded);
    return writeDataAsText(path, text);
}

bool writeDataAsText(const std::string& path, const Data& data) {
    const unsigned char* bytes = data.getBytes();
    const size_t size = static_cast<size_t>(data.getSize());
    // Written as a zero-terminated text: up to the first zero byte.
    const void* zero = bytes ? std::memchr(bytes, 0, size) : nullptr;
    const size_t length = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
    return FileUtils::getInstance()->writeFileAtomically(path, bytes, length);
}

std::string playedSlotFile() {
    GameRun* run = GameRun::running();
    return run ? run->saveSlotFile() : std::string("the save slot");
}

SavedHearts savedHearts(const ValueMap& player, const std::string& file) {
    auto read = [&](const char* key, int most) {
        auto it = player.find(key);
        return it != player.end() ? clampedInt(it->second, 0, most, file, key) : 0;
    };
    SavedHearts hearts;
    hearts.containers = read("MaxLife", kMaxHeartContainers);
    hearts.life = read("Life", 2 * kMaxHeartContainers);
    return hearts;
}

ValueMap loadSaveSlot(int slot) {
    const std::string path = saveSlotPath(slot);
    if (!FileUtils::getInstance()->isFileExist(path)) return ValueMap();
    ValueMap state = readValueMapFromBase64File(path);
    reportWrongKindsInSlot(state, path);
    return namesLoadableMap(state, path) ? state : ValueMap();
}

bool writeSaveSlot(int slot, const ValueMap& state, bool safe) {
    const std::string bin = saveSlotPath(slot);
    if (safe && GameRun::running() && FileUtils::getInstance()->isFileExist(bin))
        return writeSaveSlotVerified(slot, state);
    return writeStraight(state, bin);
}
