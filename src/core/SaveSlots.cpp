// Save slot files: reading, the verified write through a temporary file, and the straight write.
#include "core/SaveSlots.h"

#include "core/GameRun.h"

#include "base/Base64.h"
#include "platform/FileUtils.h"
#include "platform/PropertyList.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

USING_NS_CC;

namespace {

constexpr int kVerifiedWriteTries = 3;

std::string slotPath(int slot, const char* extension) {
    return FileUtils::getInstance()->getWritablePath() + "savedStates" + std::to_string(slot) + extension;
}

// fsync of a file or folder by name; the data written through other handles reaches the disk.
bool syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The straight write: the XML property list, then rewritten in place as its Base64 text.
void writeStraight(const ValueMap& state, const std::string& path) {
    writeValueMapToFile(state, path);
    writeBase64File(path, readFileData(path));
}

} // namespace

bool writeSaveSlotVerified(int slot, const ValueMap& state) {
    const std::string tmp = saveSlotTempPath(slot);
    const std::string bin = saveSlotPath(slot);
    for (int attempt = 0; attempt < kVerifiedWriteTries; ++attempt) {
        writeValueMapToFile(state, tmp);
        writeBase64File(tmp, readFileData(tmp));
        if (!readValueMapFromBase64File(tmp).empty() && replaceFile(tmp, bin)) return true;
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
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        CCLOG("%s: cannot write: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const unsigned char* bytes = data.getBytes();
    const size_t size = static_cast<size_t>(data.getSize());
    // Written as a zero-terminated text: up to the first zero byte.
    const void* zero = bytes ? std::memchr(bytes, 0, size) : nullptr;
    const size_t length = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
    size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(fd, bytes + written, length - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written != length || !synced || !closed) {
        CCLOG("%s: could not be written whole", path.c_str());
        return false;
    }
    return true;
}

bool replaceFile(const std::string& tmpPath, const std::string& path) {
    // The finished file's data reaches the disk before its name replaces the old file's.
    syncPath(tmpPath, O_RDONLY);
    if (std::rename(tmpPath.c_str(), path.c_str()) != 0) {
        CCLOG("%s: cannot replace it: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    syncPath(folderOf(path), O_RDONLY | O_DIRECTORY);
    return true;
}

ValueMap loadSaveSlot(int slot) {
    const std::string path = saveSlotPath(slot);
    if (!FileUtils::getInstance()->isFileExist(path)) return ValueMap();
    return readValueMapFromBase64File(path);
}

void writeSaveSlot(int slot, const ValueMap& state, bool safe) {
    const std::string bin = saveSlotPath(slot);
    if (safe && GameRun::running() && FileUtils::getInstance()->isFileExist(bin)) {
        writeSaveSlotVerified(slot, state);
    } else {
        writeStraight(state, bin);
    }
}
