// Writing the resource tree.
#include "OutputTree.h"

#include "ContentFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace resbuild {

// create_directories makes each missing parent and counts a folder that already exists as success,
// so the call can be repeated before each write. The error_code form reports failure through ec
// instead of throwing.
bool OutputTree::makeFolderFor(const std::string& relPath) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path(relPath)).parent_path(), ec);
    if (ec) std::fprintf(stderr, "resbuild: cannot make the folder of %s\n", relPath.c_str());
    return !ec;
}

bool OutputTree::write(const std::string& relPath, const std::string& bytes) {
    if (!makeFolderFor(relPath)) return false;
    std::string full = path(relPath);
    std::string old;
    // The lock covers the counter, the comparison and the write, so threads sharing one tree take
    // turns here.
    std::lock_guard<std::mutex> lock(_mutex);
    // Counts each request that reaches this point, including those whose file turns out unchanged.
    ++_written;
    if (readWholeFile(full, old) && old == bytes) return true;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "resbuild: cannot write %s\n", full.c_str());
        return false;
    }
    return true;
}

} // namespace resbuild
