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
    // The full path of the first match, or "" when the file is nowhere (absolute names pass through).
    std::string fullPathForFilename(const std::string& filename);
    void purgeCachedEntries();
    bool isFileExist(const std::string& filename);
    bool isAbsolutePath(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;

    // --- reading; a missing or unreadable file logs its name and gives an empty result ---
    Data getDataFromFile(const std::string& filename);
    std::string getStringFromFile(const std::string& filename);
    ValueMap getValueMapFromFile(const std::string& filename);
    ValueMap getValueMapFromData(const char* data, int size);
    ValueVector getValueVectorFromFile(const std::string& filename);
    // One entry of a zip archive, malloc'ed (the caller frees it), or null. The archive's entry
    // index is built once, so a read does not walk the archive.
    unsigned char* getFileDataFromZip(const std::string& zipFilePath, const std::string& filename, ssize_t* size);

    // --- writing ---
    // An XML property list with one top-level dict; what it writes reads back equal.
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
    // The texture loader thread may resolve names and read files while the main thread does too.
    std::mutex _cacheMutex;
    // Open archives with their entry index, by full path; guarded by _zipMutex.
    std::mutex _zipMutex;
    std::unordered_map<std::string, std::unique_ptr<ZipCacheEntry>> _zipArchives;
};

} // namespace cocos2d
