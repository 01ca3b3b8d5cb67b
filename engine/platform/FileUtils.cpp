// Placeholder: the file utilities arrive with the files-and-data work.
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {
FileUtils* s_instance = nullptr;
}

FileUtils* FileUtils::getInstance() {
    if (!s_instance) s_instance = new FileUtils();
    return s_instance;
}

void FileUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

FileUtils::FileUtils() {}
FileUtils::~FileUtils() {}
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { _searchPaths = paths; }
void FileUtils::addSearchPath(const std::string& path, bool) { _searchPaths.push_back(path); }
void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) { _searchResolutionsOrder = order; }
void FileUtils::addSearchResolutionsOrder(const std::string& order, bool) { _searchResolutionsOrder.push_back(order); }
std::string FileUtils::fullPathForFilename(const std::string&) { return ""; }
void FileUtils::purgeCachedEntries() { _fullPathCache.clear(); }
bool FileUtils::isFileExist(const std::string&) { return false; }
bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
bool FileUtils::isDirectoryExist(const std::string&) const { return false; }
Data FileUtils::getDataFromFile(const std::string&) { return Data(); }
std::string FileUtils::getStringFromFile(const std::string&) { return ""; }
ValueMap FileUtils::getValueMapFromFile(const std::string&) { return ValueMap(); }
ValueMap FileUtils::getValueMapFromData(const char*, int) { return ValueMap(); }
ValueVector FileUtils::getValueVectorFromFile(const std::string&) { return ValueVector(); }
unsigned char* FileUtils::getFileDataFromZip(const std::string&, const std::string&, ssize_t* size) {
    if (size) *size = 0;
    return nullptr;
}
bool FileUtils::writeToFile(const ValueMap&, const std::string&) { return false; }
std::string FileUtils::getWritablePath() const { return _writablePath; }
void FileUtils::setWritablePath(const std::string& path) { _writablePath = path; }
bool FileUtils::removeFile(const std::string&) { return false; }
bool FileUtils::renameFile(const std::string&, const std::string&, const std::string&) { return false; }
bool FileUtils::createDirectory(const std::string&) { return false; }
bool FileUtils::removeDirectory(const std::string&) { return false; }

} // namespace cocos2d
