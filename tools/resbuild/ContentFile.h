// One source file of content/: read as lines of blank-separated words, with "#" comments and
// double-quoted words that may hold blanks. Errors name the file and line.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace resbuild {

struct ContentLine {
    int number = 0;
    std::string raw;                  // the line as written, comment included
    std::vector<std::string> words;   // quotes removed
};

class ContentFile {
public:
    // False (with a message) when the file cannot be read.
    bool load(const std::string& path);
    const std::string& path() const { return _path; }
    const std::vector<ContentLine>& lines() const { return _lines; }
    // Raw text lines, for formats that read free text (texts, map grids).
    const std::vector<std::string>& rawLines() const { return _raw; }
    // Prints "path:line: message" and remembers that the build failed.
    void error(int line, const std::string& message) const;
    bool failed() const { return _failed; }

private:
    std::string _path;
    std::vector<ContentLine> _lines;
    std::vector<std::string> _raw;
    mutable bool _failed = false;
};

// Words of the form key=value, as a map; other words are left out.
std::map<std::string, std::string> keyValues(const std::vector<std::string>& words, size_t from);
// Reads a whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);

} // namespace resbuild
