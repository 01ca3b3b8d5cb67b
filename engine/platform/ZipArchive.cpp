// Zip archives over minizip: the central directory is walked once when the archive opens; each
// read then seeks to its entry by the recorded position.
#include "platform/ZipArchive.h"

#include "base/Macros.h"

#include <unzip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace cocos2d {

namespace {

// Deflate cannot expand data by more than about 1032 to 1; an entry that claims more than that
// is damaged, and trusting its size would let a small file ask for a huge allocation.
constexpr uint64_t kMaxDeflateRatio = 1032;
// Headroom for very small entries, where the ratio alone would leave a tight bound: an entry of 0
// compressed bytes may still claim up to 4096.
constexpr uint64_t kDeflateSlack = 4096;

} // namespace

// Archive bytes held in memory, read through minizip's I/O hooks.
struct ZipArchive::MemoryStream {
    // The bytes belong to whoever opened the archive; this struct only points at them and keeps
    // the read position.
    const unsigned char* data;
    uint64_t size;
    uint64_t pos;

    // Only read mode is accepted, so the write hook below has nothing to do. The file name is
    // ignored because the stream arrives through the opaque pointer, and opening rewinds it.
    static voidpf ZCALLBACK open(voidpf opaque, const void*, int mode) {
        if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
        auto* stream = static_cast<MemoryStream*>(opaque);
        stream->pos = 0;
        return stream;
    }
    static uLong ZCALLBACK read(voidpf, voidpf s, void* buf, uLong size) {
        auto* stream = static_cast<MemoryStream*>(s);
        // A position at or past the end leaves zero bytes instead of wrapping round in the
        // unsigned subtraction. A read near the end is cut short: with 10 bytes left, a request
        // for 64 returns 10.
        uint64_t left = stream->pos < stream->size ? stream->size - stream->pos : 0;
        uLong count = static_cast<uLong>(std::min<uint64_t>(left, size));
        if (count) std::memcpy(buf, stream->data + stream->pos, count);
        stream->pos += count;
        return count;
    }
    static uLong ZCALLBACK write(voidpf, voidpf, const void*, uLong) { return 0; }
    static ZPOS64_T ZCALLBACK tell(voidpf, voidpf s) { return static_cast<MemoryStream*>(s)->pos; }
    static long ZCALLBACK seek(voidpf, voidpf s, ZPOS64_T offset, int origin) {
        auto* stream = static_cast<MemoryStream*>(s);
        uint64_t base = 0;
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = stream->pos; break;
        case ZLIB_FILEFUNC_SEEK_END: base = stream->size; break;
        default: return -1;
        }
        // Compared in two steps so that base + offset cannot overflow. With size 100 and base 80,
        // offset 30 fails because 80 > 70, while offset 20 lands exactly on the end, which is
        // allowed. The offset is unsigned, so a negative one would arrive as a huge value and be
        // refused.
        if (offset > stream->size || base > stream->size - offset) return -1;
        stream->pos = base + offset;
        return 0;
    }
    // Frees nothing: the archive owns the stream through _memory.
    static int ZCALLBACK close(voidpf, voidpf) { return 0; }
    static int ZCALLBACK error(voidpf, voidpf) { return 0; }
};

std::unique_ptr<ZipArchive> ZipArchive::openFile(const std::string& path) {
    struct stat info {};
    // Directories and other non-regular files are refused here; the size from the same call later
    // bounds what entries may claim.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        CCLOG("ZipArchive: cannot open %s", path.c_str());
        return nullptr;
    }
    unzFile handle = unzOpen64(path.c_str());
    if (!handle) {
        CCLOG("ZipArchive: %s is not a readable zip archive", path.c_str());
        return nullptr;
    }
    // From here the archive owns the handle, so a failed index closes it through the destructor.
    std::unique_ptr<ZipArchive> archive(new ZipArchive(handle, path, static_cast<uint64_t>(info.st_size)));
    if (!archive->buildIndex()) return nullptr;
    return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::openMemory(const unsigned char* data, size_t size, const std::string& name) {
    auto stream = std::make_unique<MemoryStream>(MemoryStream{data, size, 0});
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &MemoryStream::open;
    functions.zread_file = &MemoryStream::read;
    functions.zwrite_file = &MemoryStream::write;
    functions.ztell64_file = &MemoryStream::tell;
    functions.zseek64_file = &MemoryStream::seek;
    functions.zclose_file = &MemoryStream::close;
    functions.zerror_file = &MemoryStream::error;
    // Every hook gets its stream from this raw pointer, so the stream must outlive the handle.
    functions.opaque = stream.get();
    unzFile handle = unzOpen2_64(name.c_str(), &functions);
    if (!handle) {
        CCLOG("ZipArchive: %s is not a readable zip archive", name.c_str());
        return nullptr;
    }
    std::unique_ptr<ZipArchive> archive(new ZipArchive(handle, name, size));
    // Moving the unique_ptr leaves the stream at the same address, so the pointer held in the
    // hooks stays valid.
    archive->_memory = std::move(stream);
    if (!archive->buildIndex()) return nullptr;
    return archive;
}

ZipArchive::ZipArchive(void* handle, std::string name, uint64_t archiveSize)
    : _zip(handle), _name(std::move(name)), _archiveSize(archiveSize) {}

ZipArchive::~ZipArchive() {
    // Runs before the members are destroyed, so _memory is still alive while minizip closes its
    // stream.
    if (_zip) unzClose(static_cast<unzFile>(_zip));
}

bool ZipArchive::buildIndex() {
    unzFile zip = static_cast<unzFile>(_zip);
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        CCLOG("ZipArchive: %s has a damaged directory", _name.c_str());
        return false;
    }
    // The entry count comes from the file: reserve no more than the archive could hold.
    _entries.reserve(static_cast<size_t>(std::min<uint64_t>(global.number_entry, _archiveSize / 46 + 1)));
    // A zip name length is a 16-bit field, so 65536 bytes hold the longest name, 65535, and its
    // terminator.
    std::vector<char> nameBuffer(0x10000);
    int status = unzGoToFirstFile(zip);
    // A break inside the loop leaves status at UNZ_OK, which the check after it treats as damage
    // just like an error from the walk. Only reaching the end of the list counts as success.
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nameBuffer.data(), static_cast<uLong>(nameBuffer.size()), nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            break;
        unz64_file_pos pos{};
        if (unzGetFilePos64(zip, &pos) != UNZ_OK) break;
        size_t nameLength = std::min<size_t>(info.size_filename, nameBuffer.size() - 1);
        Entry entry{pos.pos_in_zip_directory, pos.num_of_file, info.compressed_size, info.uncompressed_size,
                    (info.flag & 1u) != 0};
        // Of two entries with one name the first wins, as a directory walk would find it.
        _entries.emplace(std::string(nameBuffer.data(), nameLength), entry);
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        CCLOG("ZipArchive: %s has a damaged directory", _name.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> ZipArchive::getEntryNames() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const auto& entry : _entries) names.push_back(entry.first);
    return names;
}

// Moves the handle's single current-entry position, so two reads on one archive must not overlap.
unsigned char* ZipArchive::readEntry(const std::string& name, ssize_t* size) {
    // Set first so that every failure path reports zero bytes.
    if (size) *size = 0;
    auto found = _entries.find(name);
    if (found == _entries.end()) {
        CCLOG("ZipArchive: %s has no entry %s", _name.c_str(), name.c_str());
        return nullptr;
    }
    const Entry& entry = found->second;
    if (entry.encrypted) {
        CCLOG("ZipArchive: entry %s of %s is encrypted", name.c_str(), _name.c_str());
        return nullptr;
    }
    // Checked before allocating, since these sizes come from the file. An entry of 100 compressed
    // bytes may claim at most 100 * 1032 + 4096 = 107296. The last test keeps the size within what
    // the signed result can hold.
    if (entry.compressedSize > _archiveSize ||
        entry.uncompressedSize > entry.compressedSize * kMaxDeflateRatio + kDeflateSlack ||
        entry.uncompressedSize > static_cast<uint64_t>(SSIZE_MAX)) {
        CCLOG("ZipArchive: entry %s of %s has an impossible size", name.c_str(), _name.c_str());
        return nullptr;
    }
    unzFile zip = static_cast<unzFile>(_zip);
    unz64_file_pos pos{entry.posInCentralDir, entry.numFile};
    if (unzGoToFilePos64(zip, &pos) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
        CCLOG("ZipArchive: cannot open entry %s of %s", name.c_str(), _name.c_str());
        return nullptr;
    }
    const uint64_t expected = entry.uncompressedSize;
    // malloc(0) may return null, which would look like a failed allocation, so an empty entry
    // still asks for one byte.
    auto* buffer = static_cast<unsigned char*>(std::malloc(expected ? expected : 1));
    bool ok = buffer != nullptr;
    uint64_t total = 0;
    while (ok) {
        // One byte of room past the expected size shows an entry longer than it claims.
        unsigned char extra = 0;
        unsigned char* dest = total < expected ? buffer + total : &extra;
        // Reads go in steps of at most 1 MiB and never past the bytes still expected, so total
        // cannot overshoot while the buffer is being filled. For 2.5 MiB the requests are at most
        // 1, 1 and 0.5 MiB, then one byte into extra, which has to return 0.
        unsigned chunk = static_cast<unsigned>(std::min<uint64_t>(expected - total, 1u << 20));
        int got = unzReadCurrentFile(zip, dest, total < expected ? chunk : 1);
        if (got < 0 || (got > 0 && total >= expected)) ok = false;
        if (got <= 0) break;
        total += static_cast<uint64_t>(got);
    }
    // The close checks the CRC once the whole entry was read.
    int closed = unzCloseCurrentFile(zip);
    // A failed allocation also ends up here, after the entry has been closed; freeing a null
    // buffer is harmless. A short entry is caught by the total, a wrong checksum by the close
    // result.
    if (!ok || total != expected || closed != UNZ_OK) {
        CCLOG("ZipArchive: entry %s of %s is damaged", name.c_str(), _name.c_str());
        std::free(buffer);
        return nullptr;
    }
    if (size) *size = static_cast<ssize_t>(total);
    return buffer;
}

} // namespace cocos2d
