// Writes a ".dat" archive: a plain zip whose entries are stored in name order with a fixed
// timestamp, so the same entries always give the same bytes.
#pragma once

#include <map>
#include <string>

namespace resbuild {

class ZipWriter {
public:
    // Adds or replaces an entry.
    void add(const std::string& name, std::string bytes) { _entries[name] = std::move(bytes); }
    bool has(const std::string& name) const { return _entries.count(name) != 0; }
    bool empty() const { return _entries.empty(); }
    // Writes the archive to path; false (with a message on stderr) on failure.
    bool write(const std::string& path) const;

private:
    std::map<std::string, std::string> _entries;
};

} // namespace resbuild
