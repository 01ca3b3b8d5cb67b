// Reading content sources into words.
#include "ContentFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace resbuild {

// Splits a text file into numbered lines of words and remembers whether an error was reported for
// it. load takes the bytes from readWholeFile, keeps the raw lines beside the split ones, and
// reports through error, whose flag also decides what load returns. keyValues then turns the words
// of such a line into a map.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool ContentFile::load(const std::string& path) {
    _path = path;
    std::string text;
    if (!readWholeFile(path, text)) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        _failed = true;
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The bytes were read in binary, so a CRLF line still ends in '\r', which would stick to
        // its last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        _raw.push_back(line);
        ContentLine cl;
        cl.number = number;
        cl.raw = line;
        std::string word;
        bool inWord = false, quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (quoted) {
                if (c == '"') quoted = false;
                else word += c;
                continue;
            }
            if (c == '"') {
                // Setting inWord as well makes "" an empty word instead of none.
                quoted = inWord = true;
                continue;
            }
            if (c == '#' && !inWord) break;
            if (c == ' ' || c == '\t') {
                if (inWord) cl.words.push_back(word);
                word.clear();
                inWord = false;
                continue;
            }
            word += c;
            inWord = true;
        }
        if (quoted) error(number, "unclosed quote");
        if (inWord) cl.words.push_back(word);
        // Blank and comment lines are left out, so words[0] exists in each entry, while _raw keeps
        // them and line n stays at index n - 1.
        if (!cl.words.empty()) _lines.push_back(std::move(cl));
    }
    return !_failed;
}

void ContentFile::error(int line, const std::string& message) const {
    std::fprintf(stderr, "%s:%d: %s\n", _path.c_str(), line, message.c_str());
    _failed = true;
}

// Splits at the first '=', so a=b=c gives a the value b=c; a repeated key keeps its last value.
std::map<std::string, std::string> keyValues(const std::vector<std::string>& words, size_t from) {
    std::map<std::string, std::string> out;
    for (size_t i = from; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        if (eq != std::string::npos && eq > 0) out[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return out;
}

} // namespace resbuild
