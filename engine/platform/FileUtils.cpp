// The engine's file layer on POSIX: search-path lookup with its cache, whole-file reads, property
// lists, archive entries and the writable folder.
#include "platform/FileUtils.h"

#include "base/Macros.h"
#include "platform/PropertyList.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cocos2d {

namespace {

// File reads send a name through pathToOpen, which accepts a climb-free absolute path or asks
// fullPathForFilename and its cache, and then load the whole file before anything is parsed.
// Archive reads resolve the archive's own name the same way, then use an index kept per archive.
// Writes of whole files run through a temporary file that is flushed and then renamed over the
// target. Each change to the search paths or resolution folders empties the name cache. One mutex
// covers that cache and another the archive table.
FileUtils* s_instance = nullptr;
// Kept outside the instance, so destroyInstance does not reset it.
std::string s_applicationFolder;

// Empty input stays empty on purpose: "" stands for the bare search path in the resolution order
// and for the default in setWritablePath. "maps" becomes "maps/", and "maps/" is unchanged.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file opened for reading with its size, or null when it cannot be opened or is not a plain file.
FILE* openRegularFile(const std::string& path, size_t& size) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    // Asking the open descriptor rather than the name ties type and size to the very file that
    // will be read, even if the name is replaced meanwhile. It also rejects a folder, which fopen
    // can open for reading.
    struct stat info {};
    if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    size = static_cast<size_t>(info.st_size);
    return file;
}

// The whole file, or false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    size_t size = 0;
    FILE* file = openRegularFile(path, size);
    if (!file) return false;
    out.resize(size);
    // An empty file skips fread, since an empty vector's data pointer may be null, and still
    // counts as a successful read. A file that shrank after its size was taken gives a short count
    // and fails.
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file);
    bool ok = got == out.size() && !std::ferror(file);
    std::fclose(file);
    return ok;
}

// A whole file into a buffer kept for the thread: property lists are read again and again (a map
// at each change), and a fresh buffer each time is zero-filled and faulted in page by page.
bool readIntoKeptBuffer(const std::string& path, const char*& data, size_t& size) {
    // The caller gets a pointer into this buffer, not a copy: it must not free it, and must finish
    // with it before the next call on the same thread overwrites or replaces it.
    static thread_local std::unique_ptr<char[]> buffer;
    static thread_local size_t capacity = 0;
    FILE* file = openRegularFile(path, size);
    if (!file) return false;
    // The buffer grows and never shrinks. new char[size] leaves the bytes uninitialised, so only
    // the first size bytes mean anything and no terminator follows them.
    if (size > capacity) {
        buffer.reset(new char[size]);
        capacity = size;
    }
    const size_t got = size == 0 ? 0 : std::fread(buffer.get(), 1, size, file);
    const bool ok = got == size && !std::ferror(file);
    std::fclose(file);
    // If the thread's first read is of an empty file, data is null with size 0 and the result is
    // still true.
    data = buffer.get();
    return ok;
}

// HOME counts only when absolute; otherwise the user's password entry is asked, and /tmp is the
// last resort.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid())) {
        if (entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    }
    return "/tmp";
}

// Identifies one version of an archive on disk, so a replaced archive gets a fresh index.
struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    long long mtimeNs;
};

// On failure the caller's stamp is left untouched.
bool stampOf(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    // Seconds and nanoseconds are joined into one number, so 5 s and 20 ns give 5000000020. Two
    // versions written within the same second can then still differ.
    stamp = {info.st_dev, info.st_ino, info.st_size,
             static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
    return true;
}

} // namespace

// An archive's index with the stamp of the file it was built from.
struct ZipCacheEntry {
    FileStamp stamp;
    std::unique_ptr<ZipArchive> archive;
};

FileUtils* FileUtils::getInstance() {
    if (!s_instance) s_instance = new FileUtils();
    return s_instance;
}

// Search paths, the writable folder and cached archives go with the instance, so pointers from an
// earlier getInstance are dead afterwards.
void FileUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The root is taken once, so a later change of the current directory does not move it. Both lists
// start with one entry, because the lookup loops would try nothing if either were empty.
FileUtils::FileUtils() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    _defaultResRootPath = withTrailingSlash(error ? std::string("./") : cwd.string());
    _searchPaths.push_back(_defaultResRootPath);
    _searchResolutionsOrder.push_back("");
}

FileUtils::~FileUtils() = default;

// --- lookup ---

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // With the root /game/, "data" becomes /game/data/, and an empty entry becomes the root
    // itself, which counts as listing it.
    bool hasRoot = false;
    _searchPaths.clear();
    for (const std::string& path : paths) {
        std::string full = withTrailingSlash(isAbsolutePath(path) ? path : _defaultResRootPath + path);
        if (full == _defaultResRootPath) hasRoot = true;
        _searchPaths.push_back(full);
    }
    if (!hasRoot) _searchPaths.push_back(_defaultResRootPath);
    purgeCachedEntries();
}

// A path added at the back comes after the root too, so it is consulted only for names that
// earlier paths lack. Duplicates are not filtered out.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string full = withTrailingSlash(isAbsolutePath(path) ? path : _defaultResRootPath + path);
    if (front)
        _searchPaths.insert(_searchPaths.begin(), full);
    else
        _searchPaths.push_back(full);
    // A cached name may have been found in a place that the new order now ranks lower, so the
    // answers must be looked up afresh.
    purgeCachedEntries();
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    bool hasBare = false;
    _searchResolutionsOrder.clear();
    for (const std::string& folder : order) {
        std::string entry = withTrailingSlash(folder);
        if (entry.empty()) hasBare = true;
        _searchResolutionsOrder.push_back(entry);
    }
    // Without the bare entry, files lying directly in a search path would not be found.
    if (!hasBare) _searchResolutionsOrder.push_back("");
    purgeCachedEntries();
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    std::string entry = withTrailingSlash(order);
    if (front) {
        _searchResolutionsOrder.insert(_searchResolutionsOrder.begin(), entry);
    } else {
        // New folders go before the bare search path, which always ends the order.
        auto bare = std::find(_searchResolutionsOrder.begin(), _searchResolutionsOrder.end(), "");
        // With "hd/" and "" in the list, adding "sd" gives "hd/", "sd/", "". If no bare entry is
        // found, the iterator is the end and the folder is appended.
        _searchResolutionsOrder.insert(bare, entry);
    }
    purgeCachedEntries();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
    if (filename.empty()) return "";
    // An absolute name is checked for its place only, not for existence, and bypasses the cache.
    if (isAbsolutePath(filename)) return isInResourceTree(filename) ? filename : "";
    if (!isResourceName(filename)) return "";
    {
        // The lock covers just the map access and is released before the disk is probed. Two
        // threads may therefore search for the same name at once, and the later store overwrites
        // the earlier.
        std::lock_guard<std::mutex> lock(_cacheMutex);
        auto cached = _fullPathCache.find(filename);
        if (cached != _fullPathCache.end()) return cached->second;
    }
    // All resolution folders are tried under one search path before the next path. Paths /a/ and
    // /b/ with folders "hd/" and "" give /a/hd/x, /a/x, /b/hd/x, /b/x.
    for (const std::string& searchPath : _searchPaths) {
        for (const std::string& folder : _searchResolutionsOrder) {
            std::string candidate = searchPath + folder + filename;
            if (isRegularFile(candidate)) {
                std::lock_guard<std::mutex> lock(_cacheMutex);
                _fullPathCache[filename] = candidate;
                return candidate;
            }
        }
    }
    // A miss is not cached: a file that appears later is found without a purge, at the cost of
    // probing again each time.
    return "";
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_cacheMutex);
    _fullPathCache.clear();
}

bool FileUtils::isFileExist(const std::string& filename) {
    // Absolute paths skip the resource-tree test here, so files in the writable folder can be
    // asked about. A relative name may be answered from the cache without touching the disk.
    if (isAbsolutePath(filename)) return isRegularFile(filename);
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

namespace {

// A ".." step anywhere ("..", "a/../b", "a/..") could climb out of the tree.
bool hasParentStep(const std::string& name) {
    // Whole steps are compared, so "a..b" passes. For "a/..", the first step is "a", the next
    // starts at 2 and equals "..", which gives true.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool FileUtils::isResourceName(const std::string& name, const std::string& source) const {
    const char* from = source.empty() ? "" : " (from ";
    const char* close = source.empty() ? "" : ")";
    if (isAbsolutePath(name)) {
        CCLOG("FileUtils: %s%s%s%s refused: an absolute name leaves the resource tree", name.c_str(), from,
              source.c_str(), close);
        return false;
    }
    if (hasParentStep(name)) {
        CCLOG("FileUtils: %s%s%s%s refused: a \"..\" step leaves the resource tree", name.c_str(), from,
              source.c_str(), close);
        return false;
    }
    return true;
}

bool FileUtils::isInResourceTree(const std::string& path) const {
    // The ".." test has to come first, since "/game/../x" also begins with "/game/". The trailing
    // slash each search path carries keeps "/game/" from matching "/gamedata/x".
    if (!hasParentStep(path))
        for (const std::string& searchPath : _searchPaths)
            if (path.compare(0, searchPath.size(), searchPath) == 0) return true;
    CCLOG("FileUtils: %s refused: a resource is looked up inside the resource tree", path.c_str());
    return false;
}

std::string FileUtils::pathToOpen(const std::string& filename) {
    // Unlike fullPathForFilename, this does not require an absolute path to lie under a search
    // path, because saved files are read through here as well.
    if (!isAbsolutePath(filename)) return fullPathForFilename(filename);
    // The game's own paths never climb; one that does was built from a name in a data file.
    if (!hasParentStep(filename)) return filename;
    CCLOG("FileUtils: %s refused: a \"..\" step in a path", filename.c_str());
    return "";
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    auto isDirectory = [](const std::string& candidate) {
        struct stat info {};
        return ::stat(candidate.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    };
    if (path.empty()) return false;
    if (isAbsolutePath(path)) return isDirectory(path);
    // Same order as the file lookup, but the answer is not cached.
    for (const std::string& searchPath : _searchPaths)
        for (const std::string& folder : _searchResolutionsOrder)
            if (isDirectory(searchPath + folder + path)) return true;
    return false;
}

// --- reading ---

Data FileUtils::getDataFromFile(const std::string& filename) {
    Data data;
    std::string path = pathToOpen(filename);
    std::vector<unsigned char> bytes;
    if (path.empty() || !readWholeFile(path, bytes)) {
        CCLOG("FileUtils: cannot read %s", filename.c_str());
        return data;
    }
    data.fastSet(std::move(bytes));
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    Data data = getDataFromFile(filename);
    if (data.isNull()) return "";
    // Pointer and length are passed together, so zero bytes inside the file do not cut the string
    // short.
    return std::string(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) {
    std::string path = pathToOpen(filename);
    const char* bytes = nullptr;
    size_t size = 0;
    if (path.empty() || !readIntoKeptBuffer(path, bytes, size)) {
        CCLOG("FileUtils: cannot read %s", filename.c_str());
        return ValueMap();
    }
    return PropertyList::readMap(bytes, size, path);
}

ValueMap FileUtils::getValueMapFromData(const char* data, int size) {
    if (!data || size <= 0) {
        CCLOG("FileUtils: no property-list data to read");
        return ValueMap();
    }
    return PropertyList::readMap(data, static_cast<size_t>(size), "(data in memory)");
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) {
    std::string path = pathToOpen(filename);
    std::vector<unsigned char> bytes;
    if (path.empty() || !readWholeFile(path, bytes)) {
        CCLOG("FileUtils: cannot read %s", filename.c_str());
        return ValueVector();
    }
    return PropertyList::readVector(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
}

// The returned pointer belongs to the table. It may be used only while the lock is held, since a
// later call can replace or erase the archive.
ZipArchive* FileUtils::openZipLocked(const std::string& zipFilePath) {
    std::string path = pathToOpen(zipFilePath);
    FileStamp stamp{};
    if (path.empty() || !stampOf(path, stamp)) {
        CCLOG("FileUtils: cannot find archive %s", zipFilePath.c_str());
        return nullptr;
    }
    // The key is the resolved path, so different names for one file share an index. The lookup
    // inserts an empty slot for a new path.
    std::unique_ptr<ZipCacheEntry>& slot = _zipArchives[path];
    if (!slot) slot = std::make_unique<ZipCacheEntry>();
    ZipCacheEntry& cached = *slot;
    const FileStamp& old = cached.stamp;
    // A difference in any one field rebuilds the index: a file renamed into place normally shows a
    // new inode, an edit in place a new size or time.
    if (!cached.archive || old.device != stamp.device || old.inode != stamp.inode || old.size != stamp.size ||
        old.mtimeNs != stamp.mtimeNs) {
        cached.archive = ZipArchive::openFile(path);
        cached.stamp = stamp;
    }
    if (!cached.archive) {
        // Erasing destroys the slot that cached refers to, so nothing may use it past this point.
        // With no entry left behind, the next call tries to open the archive again.
        _zipArchives.erase(path);
        return nullptr;
    }
    return cached.archive.get();
}

unsigned char* FileUtils::getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                             ssize_t* size) {
    // Set before anything can fail, so a null result from a missing archive comes with size 0.
    if (size) *size = 0;
    // Held through the read as well as the open, because another thread opening a changed archive
    // would destroy the index in use.
    std::lock_guard<std::mutex> lock(_zipMutex);
    ZipArchive* archive = openZipLocked(zipFilePath);
    return archive ? archive->readEntry(filename, size) : nullptr;
}

bool FileUtils::isFileInZip(const std::string& zipFilePath, const std::string& filename) {
    std::lock_guard<std::mutex> lock(_zipMutex);
    ZipArchive* archive = openZipLocked(zipFilePath);
    return archive && archive->hasEntry(filename);
}

// --- writing ---

namespace {

// "/a/b" gives "/a", "/a" gives "/", and a bare "b" gives ".", so the result can always be opened
// as a folder name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool FileUtils::writeFileSynced(const std::string& tmpPath, const void* bytes, size_t size) {
    // Only a new regular file of our own may take the bytes. Whatever stands at the name (a leftover
    // of an interrupted write, or a symbolic link put there) is removed, never followed; an unlink
    // takes a link away, not the file it points at. The create is exclusive, so a link planted again
    // after the unlink fails the write instead of being written through.
    // (What cannot be removed, a folder say, makes the create below fail, which is logged.)
    ::unlink(tmpPath.c_str());
    const int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        CCLOG("FileUtils: cannot write %s: %s", tmpPath.c_str(), std::strerror(errno));
        return false;
    }
    const unsigned char* data = static_cast<const unsigned char*>(bytes);
    size_t written = 0;
    // write may take fewer bytes than offered: of 10 bytes it may accept 4, and the next round
    // offers the remaining 6. An interrupted call is repeated; any other error or a zero count
    // ends the loop, and the size check below reports it.
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The bytes must reach the disk before the caller renames the file; otherwise a crash could
    // leave the final name on incomplete contents.
    const bool synced = ::fsync(fd) == 0;
    // Closed in a statement of its own, so the descriptor is released even when the flush failed.
    const bool closed = ::close(fd) == 0;
    if (written != size || !synced || !closed) {
        CCLOG("FileUtils: %s could not be written whole", tmpPath.c_str());
        // The partial file stays on disk here. writeFileAtomically removes it; a caller using this
        // half alone must do so itself.
        return false;
    }
    return true;
}

bool FileUtils::replaceFile(const std::string& tmpPath, const std::string& path) {
    // rename swaps the name in one step, but only within one file system, so the temporary file
    // has to live on the same one as the target.
    if (std::rename(tmpPath.c_str(), path.c_str()) != 0) {
        CCLOG("FileUtils: cannot put %s in place of %s: %s", tmpPath.c_str(), path.c_str(), std::strerror(errno));
        return false;
    }
    // The rename itself reaches the disk only with its folder.
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened does not turn the result to false: by now the new file
    // already stands under its name.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const void* bytes, size_t size) {
    // The temporary name sits beside the target, which keeps both on one file system. It is the
    // same for each write to that target, so two such writes must not overlap.
    const std::string tmp = tempPathFor(fullPath);
    // The short circuit means the old file is touched only after the new one has been written and
    // flushed in full.
    if (writeFileSynced(tmp, bytes, size) && replaceFile(tmp, fullPath)) return true;
    ::unlink(tmp.c_str());
    CCLOG("FileUtils: %s was not replaced; the previous file is kept", fullPath.c_str());
    return false;
}

// Must not run while a write is under way, as it cannot tell a live temporary file from a stale
// one.
void FileUtils::removeStaleTempFiles() {
    const std::string folder = getWritablePath();
    std::error_code error;
    // Looks at the top level only. If the folder cannot be opened, the iterator equals the end and
    // the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // "save.plist.tmp" matches, while a file named just ".tmp" is kept because the name must
        // be longer than the suffix.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 && entry.is_regular_file(error)) {
            CCLOG("FileUtils: removing %s, left by an interrupted write", name.c_str());
            ::unlink(entry.path().c_str());
        }
    }
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) {
    const std::string text = PropertyList::write(dict);
    return writeFileAtomically(fullPath, text.data(), text.size());
}

std::string FileUtils::getWritablePath() const {
    std::string path = _writablePath;
    if (path.empty()) {
        // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        // With XDG_DATA_HOME set to /data and the application folder "game", the result is
        // /data/game/. It is worked out on each call and not stored.
        std::string base = dataHome && dataHome[0] == '/' ? dataHome : homeDirectory() + "/.local/share";
        path = withTrailingSlash(base) + getApplicationFolder() + "/";
    }
    std::error_code error;
    // Runs on each call, so a folder deleted meanwhile comes back. On failure the path is still
    // returned, and the error then shows up in the write that follows.
    std::filesystem::create_directories(path, error);
    if (error) CCLOG("FileUtils: cannot create the writable folder %s: %s", path.c_str(), error.message().c_str());
    return path;
}

void FileUtils::setApplicationFolder(const std::string& name) { s_applicationFolder = name; }

std::string FileUtils::getApplicationFolder() {
    if (!s_applicationFolder.empty()) return s_applicationFolder;
    std::error_code error;
    // This link names the running program on Linux. Without a set folder name, renaming the
    // executable therefore moves the default writable folder.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.filename().empty()) return "cocos2d";
    return executable.filename().string();
}

void FileUtils::setWritablePath(const std::string& path) { _writablePath = withTrailingSlash(path); }

bool FileUtils::removeFile(const std::string& path) {
    // unlink does not remove folders, and a file that is already gone counts as a failure.
    if (::unlink(path.c_str()) != 0) {
        CCLOG("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    std::string folder = withTrailingSlash(path);
    std::string from = folder + oldname;
    std::string to = folder + name;
    // An existing file under the new name is replaced without notice.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        CCLOG("FileUtils: cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and by a folder really being there. Missing parents are created too.
    if (error || !std::filesystem::is_directory(path, error)) {
        CCLOG("FileUtils: cannot create %s", path.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
    std::error_code error;
    // Deletes the whole tree below path. A path that does not exist is no error, so the result is
    // then true.
    std::filesystem::remove_all(path, error);
    if (error) {
        CCLOG("FileUtils: cannot remove %s: %s", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

} // namespace cocos2d
