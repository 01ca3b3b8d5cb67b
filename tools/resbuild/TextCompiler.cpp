// Language texts to property lists.
#include "TextCompiler.h"

#include "ContentFile.h"
#include "Plist.h"

#include <filesystem>
#include <vector>

namespace resbuild {

// Parses one source file into out, section by section. A bad line is reported and skipped, so one
// run can show several faults, and the result is decided only at the end.
bool TextCompiler::readSource(const std::string& path, Sections& out) {
    ContentFile f;
    if (!f.load(path)) return false;
    std::string section;
    int number = 0;
    for (const auto& raw : f.rawLines()) {
        // Counts blank and comment lines too, so that a reported number matches the line in the
        // file.
        ++number;
        std::string line = raw;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // Creates the section even when no key follows. A header that appears again reopens
            // the same section and keeps its earlier keys.
            out[section];
            continue;
        }
        // Splits at the first " = ", so "a = b = c" gives key "a" and value "b = c". Trailing
        // blanks are already gone, so "a = " arrives as "a =" and is rejected.
        size_t eq = line.find(" = ");
        if (eq == std::string::npos || section.empty()) {
            f.error(number, "expected [Section] or \"key = value\"");
            continue;
        }
        std::string key = line.substr(0, eq), value = line.substr(eq + 3);
        if (out[section].count(key)) f.error(number, "key \"" + key + "\" appears twice in [" + section + "]");
        out[section][key] = value;
    }
    return !f.failed();
}

bool TextCompiler::build(const std::string& languagesPath) {
    ContentFile list;
    if (!list.load(languagesPath)) return false;
    std::string folderOfSources = std::filesystem::path(languagesPath).parent_path().string();
    std::map<std::string, Sections> sources;
    std::vector<std::pair<std::string, std::string>> languages;
    bool ok = true;
    for (const auto& l : list.lines()) {
        if (l.words.size() != 2) {
            list.error(l.number, "<code> <source file>");
            ok = false;
            continue;
        }
        languages.emplace_back(l.words[0], l.words[1]);
        // Languages that share a source file parse it once. The call stands before "&& ok" so that
        // later files are still read after a failure.
        if (!sources.count(l.words[1])) ok = readSource(folderOfSources + "/" + l.words[1], sources[l.words[1]]) && ok;
    }
    // Nothing is written unless every listed source was read; an empty list also fails.
    if (!ok || languages.empty()) return false;
    const Sections& first = sources[languages.front().second];
    for (const auto& [code, source] : languages) {
        // A copy, because the fill-in below must not change the source that another language may
        // share.
        Sections texts = sources[source];
        // Adds only what is missing: a section absent here is created by texts[section], while
        // existing values and keys unknown to the first language stay.
        for (const auto& [section, keys] : first)
            for (const auto& [key, value] : keys)
                if (!texts[section].count(key)) texts[section][key] = value;
        Plist doc;
        for (const auto& [section, keys] : texts) {
            Plist& dict = doc[section];
            dict = Plist::dict();
            for (const auto& [key, value] : keys) dict[key] = Plist::string(value);
        }
        ok = _out.write(std::string(folder()) + "/textes-" + code + ".plist", doc.toXml()) && ok;
    }
    return ok;
}

} // namespace resbuild
