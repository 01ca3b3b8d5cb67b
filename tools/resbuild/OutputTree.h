// The resource tree being written: files under one root, folders made on demand. A file whose
// bytes are unchanged is left alone, so rebuilding touches only what changed.
#pragma once

#include <mutex>
#include <string>

namespace resbuild {

class OutputTree {
public:
    explicit OutputTree(std::string root) : _root(std::move(root)) {}
    const std::string& root() const { return _root; }
    // relPath uses "/"; false (with a message) on failure.
    bool write(const std::string& relPath, const std::string& bytes);
    // Absolute path for a relative one (for writers that need a path, such as the zip writer).
    std::string path(const std::string& relPath) const { return _root + "/" + relPath; }
    bool makeFolderFor(const std::string& relPath);
    int filesWritten() const { return _written; }

private:
    std::string _root;
    std::mutex _mutex;
    int _written = 0;
};

} // namespace resbuild
