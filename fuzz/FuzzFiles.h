// Shared by the fuzz targets that read a file by name: the input is written to a file in a folder
// of this process's own, which also serves as the writable folder.
#pragma once

#include "cocos2d.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz_files {

// The process's folder, with a trailing slash; made on first use and set as the writable folder.
inline const std::string& folder() {
    static const std::string path = [] {
        // In memory where there is such a folder: the game's writes flush to the disk every time.
        static char inMemory[] = "/dev/shm/bw-fuzz-XXXXXX";
        static char onDisk[] = "/tmp/bw-fuzz-XXXXXX";
        const char* made = ::mkdtemp(inMemory);
        if (!made) made = ::mkdtemp(onDisk);
        std::string dir = made ? std::string(made) + "/" : std::string("/tmp/");
        cocos2d::FileUtils::getInstance()->setWritablePath(dir);
        // Kept apart from `path`, which is destroyed before this handler runs.
        static const std::string* const madeFolder = new std::string(dir);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*madeFolder, ignored);
        });
        return dir;
    }();
    return path;
}

// Writes the input to folder() + name and gives the full path.
inline std::string writeInput(const uint8_t* data, size_t size, const std::string& name) {
    const std::string path = folder() + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    return path;
}

} // namespace fuzz_files
