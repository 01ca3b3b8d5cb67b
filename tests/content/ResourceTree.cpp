// Reading the built tree for the content tests.
#include "ResourceTree.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace restest {

// Gives the content tests two views of the built tree: std::filesystem and minizip list what is
// there, while the cocos2d FileUtils finds and loads files the way the engine does. useGameLookup
// has to run before the readers that go through FileUtils, because it installs the folder list
// they search. archiveHolding builds on archiveEntries and readEntry, and animations works on what
// readFrameList returns. The listings use relative paths, so their result depends on the working
// directory. A missing folder or an archive that does not open gives an empty list, which callers
// have to test for.
const std::vector<std::string>& resourceFolders() {
    static const std::vector<std::string> folders = {
        "Resources", "Resources/Game", "Game", "Resources/Shared", "Shared", "Maps", "Resources/Maps",
        "Resources/Audio", "Resources/Audio/BGM", "Resources/Audio/SFX", "Resources/Audio/SFX/material",
        "Resources/Audio/SFX/player", "Resources/Audio/SFX/monsters", "Resources/Audio/SFX/misc", "Audio",
        "Audio/BGM", "Audio/SFX", "Audio/SFX/material", "Audio/SFX/player", "Audio/SFX/monsters", "Audio/SFX/misc",
        "Resources/Game/intro", "Game/intro", "Resources/Game/endgame", "Game/endgame", "Resources/Shaders",
        "Shaders", "fonts", "Resources/fonts", "Textes", "Resources/Textes", "Resources/Game/loading",
        "Game/loading", "Resources/LevelSelection", "LevelSelection", "Resources/Game/start_menu",
        "Game/start_menu", "Resources/Game/guardians", "Game/guardians", "Resources/Game/boss/tara",
        "Game/boss/tara", "Resources/Game/boss/vivazed", "Game/boss/vivazed", "Resources/Game/boss/harao",
        "Game/boss/harao", "Resources/Game/boss/raizara", "Game/boss/raizara", "Resources/Game/boss/anguis",
        "Game/boss/anguis"};
    return folders;
}

void useGameLookup() {
    // A new instance starts without the paths the old one had cached. Pointers to the old
    // FileUtils are dead after this.
    cocos2d::FileUtils::destroyInstance();
    auto* fu = cocos2d::FileUtils::getInstance();
    // Given as resolution folders, the names are tried in list order under each search path, so an
    // earlier folder wins when two hold the same file name.
    fu->setSearchResolutionsOrder(resourceFolders());
}

std::vector<std::string> archives() {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing folder yields an empty loop instead of an exception.
    for (const auto& e : std::filesystem::recursive_directory_iterator("Resources", ec))
        if (e.is_regular_file() && e.path().extension() == ".dat") out.push_back(e.path().generic_string());
    // Directory order is unspecified; sorting keeps the result the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> archiveEntries(const std::string& archive) {
    std::vector<std::string> out;
    unzFile zf = unzOpen(archive.c_str());
    if (!zf) return out;
    for (int r = unzGoToFirstFile(zf); r == UNZ_OK; r = unzGoToNextFile(zf)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK) out.push_back(name);
    }
    unzClose(zf);
    return out;
}

std::vector<unsigned char> readEntry(const std::string& archive, const std::string& entry) {
    auto* fu = cocos2d::FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(archive);
    ssize_t size = 0;
    // The engine hands over a malloc'ed buffer, so it is copied and then released with free, not
    // delete.
    unsigned char* bytes = fu->getFileDataFromZip(path, entry, &size);
    std::vector<unsigned char> out;
    if (bytes) {
        out.assign(bytes, bytes + size);
        std::free(bytes);
    }
    return out;
}

std::string archiveHolding(const std::string& entry, const std::vector<std::string>& order) {
    // Listing first keeps the engine's reader from logging every archive that lacks the entry.
    for (const auto& a : order) {
        // The lookup only decides whether the archive exists; the name returned is the caller's
        // own, not the full path. An entry of zero bytes counts as not held, since readEntry must
        // return something.
        std::string path = cocos2d::FileUtils::getInstance()->fullPathForFilename(a);
        if (path.empty()) continue;
        auto names = archiveEntries(path);
        if (std::find(names.begin(), names.end(), entry) != names.end() && !readEntry(a, entry).empty()) return a;
    }
    return "";
}

bool parseRect(const std::string& text, FrameRect& r) {
    // Success means four numbers were converted: "{{2,4},{8,16}}" gives x 2, y 4, w 8, h 16. After
    // a failure r may already hold the first numbers.
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

FrameList readFrameList(const std::string& sheet) {
    FrameList out;
    cocos2d::ValueMap doc = cocos2d::FileUtils::getInstance()->getValueMapFromFile(sheet + ".plist");
    out.picture = doc["metadata"].asValueMap()["textureFileName"].asString();
    for (auto& [name, v] : doc["frames"].asValueMap()) {
        FrameRect r;
        cocos2d::ValueMap frame = v.asValueMap();
        // A frame whose rectangle does not parse keeps its name, with -1,-1,0,0 marking it for the
        // caller.
        if (parseRect(frame["frame"].asString(), r)) out.frames[name] = r;
        else out.frames[name] = FrameRect{-1, -1, 0, 0};
    }
    return out;
}

std::vector<std::string> sheetNames() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("Resources/Game", ec))
        if (e.path().extension() == ".plist") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::map<std::string, std::vector<int>> animations(const FrameList& list) {
    std::map<std::string, std::vector<int>> out;
    for (const auto& [name, r] : list.frames) {
        // name_NNNN.png, four digits
        if (name.size() < 10 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
        // "run_0003.png" has the stem "run_0003", which adds index 3 under "run". The minimum of
        // ten characters leaves at least one for the name before the underscore.
        std::string stem = name.substr(0, name.size() - 4);
        size_t us = stem.rfind('_');
        if (us == std::string::npos || stem.size() - us - 1 != 4) continue;
        std::string digits = stem.substr(us + 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        out[stem.substr(0, us)].push_back(std::atoi(digits.c_str()));
    }
    for (auto& [n, v] : out) std::sort(v.begin(), v.end());
    return out;
}

} // namespace restest
