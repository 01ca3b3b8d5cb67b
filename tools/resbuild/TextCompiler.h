// The language text files "textes-<code>.plist". Sources are content/texts/<file>.txt:
//
//   [Section]              a dictionary of the text file ("Menus", "MapsName", ...)
//   key = value            one text; "\n" inside a value stays as written (the game breaks lines there)
//
// and content/texts/languages.txt, one line per language code: "<code> <source file>". A language
// lacks no key of the first language listed: a missing one is taken from it.
#pragma once

#include "OutputTree.h"

#include <map>
#include <string>

namespace resbuild {

class TextCompiler {
public:
    explicit TextCompiler(OutputTree& out) : _out(out) {}
    bool build(const std::string& languagesPath);
    static const char* folder() { return "Resources/Textes"; }

private:
    using Sections = std::map<std::string, std::map<std::string, std::string>>;
    bool readSource(const std::string& path, Sections& out);
    OutputTree& _out;
};

} // namespace resbuild
