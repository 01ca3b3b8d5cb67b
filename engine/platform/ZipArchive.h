// One open zip archive with an index of its entries by name, so reading an entry jumps straight
// to it instead of walking the central directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class ZipArchive final {
public:
    // Null (logged) when the archive cannot be opened or its directory is damaged.
    static std::unique_ptr<ZipArchive> openFile(const std::string& path);
    // Over bytes the caller keeps alive as long as the archive; `name` is for log lines.
    static std::unique_ptr<ZipArchive> openMemory(const unsigned char* data, size_t size, const std::string& name);
    ~ZipArchive();

    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool hasEntry(const std::string& name) const { return _entries.count(name) != 0; }
    size_t getEntryCount() const { return _entries.size(); }
    // Every entry name, in no particular order.
    std::vector<std::string> getEntryNames() const;
    // The entry's bytes, malloc'ed (the caller frees them), or null (logged) when the entry is
    // missing, encrypted or damaged. An empty entry gives a non-null block and *size 0.
    unsigned char* readEntry(const std::string& name, ssize_t* size);

private:
    struct Entry {
        uint64_t posInCentralDir;
        uint64_t numFile;
        uint64_t compressedSize;
        uint64_t uncompressedSize;
        bool encrypted;
    };
    struct MemoryStream;

    ZipArchive(void* handle, std::string name, uint64_t archiveSize);
    bool buildIndex();

    void* _zip;
    std::string _name;
    uint64_t _archiveSize;
    std::unique_ptr<MemoryStream> _memory;
    std::unordered_map<std::string, Entry> _entries;
};

} // namespace cocos2d
