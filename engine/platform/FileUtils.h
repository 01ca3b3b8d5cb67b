// Finding, reading and writing files: the resource lookup, property lists, zip archives and the
// writable folder.
//
// Lookup: a relative name is tried in each search-resolution folder under each search path, in
// order, then in the search path itself; the first file that exists wins. Results are cached until
// purgeCachedEntries. The default search path is the resource root, the current directory at start.
//
// Property lists read integers as Value(int) (saturated to the int range) and reals as
// Value(double); see platform/PropertyList.h for the whole mapping.
#pragma once

#include "base/Data.h"
#include "base/Value.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

struct ZipCacheEntry;
class ZipArchive;

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance starts fresh (tests).
    static void destroyInstance();
    virtual ~FileUtils();

    // --- lookup ---
    // Relative paths are taken under the resource root; the root itself stays last unless listed.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // The bare search path ("") always ends the order unless listed.
    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    void addSearchResolutionsOrder(const std::string& order, bool front = false);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return _searchResolutionsOrder; }
    // The resource root, with a trailing slash.
    const std::string& getDefaultResourceRootPath() const { return _defaultResRootPath; }
    // The full path of the first match, or "" when the file is nowhere. An absolute name is taken
    // only inside a search path and without a ".." step, as a path this lookup gave out is; any
    // other is logged and refused, so a name from a data file never opens a file elsewhere.
    std::string fullPathForFilename(const std::string& filename);
    void purgeCachedEntries();
    bool isFileExist(const std::string& filename);
    bool isAbsolutePath(const std::string& path) const;
    // A name read from a data file (a map, a save, a frame list) names a resource only when it
    // stays inside the resource tree: not absolute and without a ".." step. Any other name is
    // logged with `source` and refused. The lookup itself refuses ".." steps the same way.
    bool isResourceName(const std::string& name, const std::string& source = "") const;
    bool isDirectoryExist(const std::string& path) const;

    // --- reading; a missing or unreadable file logs its name and gives an empty result ---
    // A relative name is looked up as a resource; an absolute path is opened as given (the
    // writable folder's files, or a file the lookup found) unless it holds a ".." step.
    Data getDataFromFile(const std::string& filename);
    std::string getStringFromFile(const std::string& filename);
    ValueMap getValueMapFromFile(const std::string& filename);
    ValueMap getValueMapFromData(const char* data, int size);
    ValueVector getValueVectorFromFile(const std::string& filename);
    // One entry of a zip archive, malloc'ed (the caller frees it), or null. The archive's entry
    // index is built once, so a read does not walk the archive.
    unsigned char* getFileDataFromZip(const std::string& zipFilePath, const std::string& filename, ssize_t* size);
    // Whether the archive holds the entry; says nothing of a missing entry (only of a missing or
    // damaged archive), so a reader can probe how far a numbered run of entries goes.
    bool isFileInZip(const std::string& zipFilePath, const std::string& filename);

    // --- writing ---
    // Every file the player owns is replaced in one step: the bytes go to fullPath + ".tmp",
    // reach the disk, and the temporary file is renamed over fullPath, the folder then being
    // flushed too. A crash or a failed write leaves the old file whole (and at worst a stale
    // ".tmp", see removeStaleTempFiles). False when the new file could not be put in place.
    bool writeFileAtomically(const std::string& fullPath, const void* bytes, size_t size);
    // The two halves of writeFileAtomically, for a writer that checks the temporary file before
    // it replaces the old one: the bytes written to a new regular file at tmpPath (what stood at that
    // name is removed first, a symbolic link never followed) and flushed to the disk...
    bool writeFileSynced(const std::string& tmpPath, const void* bytes, size_t size);
    // ...and the finished file put in place of path, the folder flushed.
    bool replaceFile(const std::string& tmpPath, const std::string& path);
    // The name writeFileAtomically writes to first.
    static std::string tempPathFor(const std::string& fullPath) { return fullPath + ".tmp"; }
    // Removes the ".tmp" files a write interrupted by a crash left in the writable folder.
    void removeStaleTempFiles();
    // An XML property list with one top-level dict, written atomically; what it writes reads back
    // equal.
    bool writeToFile(const ValueMap& dict, const std::string& fullPath);
    // The name of the program's own folder under the user's data folder, set by the program at
    // start; "" falls back to the running executable's file name.
    static void setApplicationFolder(const std::string& name);
    static std::string getApplicationFolder();
    // The writable folder, with a trailing slash, created on first use: the application folder
    // under $XDG_DATA_HOME (or ~/.local/share) unless set otherwise.
    std::string getWritablePath() const;
    // Tests point the writable folder elsewhere; "" restores the default.
    void setWritablePath(const std::string& path);
    bool removeFile(const std::string& path);
    // Renames path/oldname to path/name.
    bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    bool createDirectory(const std::string& path);
    bool removeDirectory(const std::string& path);

protected:
    FileUtils();

    std::vector<std::string> _searchPaths;
    std::vector<std::string> _searchResolutionsOrder;
    std::unordered_map<std::string, std::string> _fullPathCache;
    std::string _defaultResRootPath;
    std::string _writablePath;

private:
    // Whether an absolute path lies inside a search path without a ".." step; logged when not.
    bool isInResourceTree(const std::string& path) const;
    // The path a read opens: an absolute path as given (none with a ".." step), a relative name
    // looked up.
    std::string pathToOpen(const std::string& filename);
    // The texture loader thread may resolve names and read files while the main thread does too.
    std::mutex _cacheMutex;
    // Open archives with their entry index, by full path; guarded by _zipMutex.
    std::mutex _zipMutex;
    std::unordered_map<std::string, std::unique_ptr<ZipCacheEntry>> _zipArchives;
    // The open archive of that name (opened again when its file changed), or null (logged);
    // _zipMutex is held by the caller.
    ZipArchive* openZipLocked(const std::string& zipFilePath);
};

} // namespace cocos2d
