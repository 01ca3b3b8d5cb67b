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

#include <map>
#include <string>

namespace resbuild {

class MapCompiler {
public:
    explicit MapCompiler(OutputTree& out) : _out(out) {}
    bool build(const std::string& path);
    static const char* folder() { return "Resources/Maps"; }

private:
    // What the lines read so far have built: the document, the scope (the map or the current room)
    // and the current room's grid, settings and object lines.
    struct State;
    using Directive = void (MapCompiler::*)(State&, const ContentLine&);
    // Where a line may stand: anywhere once the map line is read, or only map-wide or in a room.
    enum class Scope { Any, Map, Room };
    struct DirectiveEntry {
        Directive read;
        Scope scope;
    };
    static const std::map<std::string, DirectiveEntry>& directives();

    // One method for each line of the form, named after it.
    void onMap(State& s, const ContentLine& l);
    void onRoom(State& s, const ContentLine& l);
    void onMusic(State& s, const ContentLine& l);
    void onCamera(State& s, const ContentLine& l);
    void onMeteo(State& s, const ContentLine& l);
    void onLight(State& s, const ContentLine& l);
    void onBackground(State& s, const ContentLine& l);
    void onRepop(State& s, const ContentLine& l);
    void onSheets(State& s, const ContentLine& l);  // tiles, decos
    void onPlayer(State& s, const ContentLine& l);
    void onLucioles(State& s, const ContentLine& l);
    void onTileset(State& s, const ContentLine& l);
    void onBlockZ(State& s, const ContentLine& l);
    void onCameraLimits(State& s, const ContentLine& l);
    void onGrid(State& s, const ContentLine& l);
    void onObject(State& s, const ContentLine& l);

    OutputTree& _out;
};

// A value word of the map form as a property-list value: "s:", "i:", "r:", "b:" force the kind;
// otherwise integers, decimals, true/false and anything else (a string) are told apart.
Plist mapValue(const std::string& word);

} // namespace resbuild
