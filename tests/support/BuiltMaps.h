// The maps of the built resource tree, for tests that read every one of them: a map added to the
// content is checked without a line of test.
#pragma once

#include "base/Value.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The absolute paths of the ".plist" files of "Resources/Maps" under the current folder (the run
// folder the tests start in), sorted by name; empty when there is no such folder.
inline std::vector<std::string> builtMapFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("Resources/Maps", error))
        if (entry.path().extension() == ".plist") files.push_back(std::filesystem::absolute(entry.path()).string());
    std::sort(files.begin(), files.end());
    return files;
}

// A property of a map's object or room as text; "" when it has none (and nothing added to it).
inline std::string textOf(const cocos2d::ValueMap& data, const char* key) {
    auto found = data.find(key);
    return found == data.end() ? std::string() : found->second.asString();
}
