// Compiles the text form of a map (content/maps/<map>.map) into the map property list the game
// loads (Resources/Maps/<map>.plist). content/README.md describes the form; in short:
//
//   map <name>                  then map-wide lines: repop, music, camera, meteo, light, background,
//                               tiles, decos, player
//   room <id>                   then the room's lines: music, camera, meteo, light, background,
//                               lucioles, tileset, grid ... end, object ...
//
// The grid draws the room's solid geometry in 12 x 12 cells; the compiler merges it into block,
// slope, platform and rope objects with their tiles, and adds the room's camera limits.
#pragma once

#include "ContentFile.h"
#include "OutputTree.h"
#include "Plist.h"

#include <string>

namespace resbuild {

class MapCompiler {
public:
    explicit MapCompiler(OutputTree& out) : _out(out) {}
    bool build(const std::string& path);
    static const char* folder() { return "Resources/Maps"; }

private:
    OutputTree& _out;
};

// A value word of the map form as a property-list value: "s:", "i:", "r:", "b:" force the kind;
// otherwise integers, decimals, true/false and anything else (a string) are told apart.
Plist mapValue(const std::string& word);

} // namespace resbuild
