// The map form to the map property list.
#include "MapCompiler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace resbuild {

namespace {

// Turns a map written as text lines into one property list. build loads the file and sends its
// lines through the directives table to handlers, which write into the document held in State;
// scope points at the map until a room line moves it to that room. Grids and object lines are
// collected first, and closeRoom turns them into objects when the next room starts or the file
// ends. Errors are gathered on the way, so one run can report several, and the result is written
// when none was found.
bool isInteger(const std::string& s) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// strtod must consume the whole text, and a digit must be present: without that last test "inf"
// and "nan", which strtod accepts, would turn from plain words into numbers.
bool isDecimal(const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && *end == 0 && s.find_first_of("0123456789") != std::string::npos;
}

// %g drops trailing zeros and keeps six significant digits: 12.50 becomes 12.5 and 6.0 becomes 6.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string point(double x, double y) { return "{" + fmt(x) + "," + fmt(y) + "}"; }

struct Grid {
    std::vector<std::string> rows;  // as written, top row first
    int cell = 12;
    // Rows may still differ in length while onGrid checks them, so the longest one counts.
    int width() const {
        size_t w = 0;
        for (const auto& r : rows) w = std::max(w, r.size());
        return int(w);
    }
    int height() const { return int(rows.size()); }
    // A place outside the grid, or past the end of a short row, reads as empty. finishRoom relies
    // on this to look at the neighbours of border cells without a test of its own.
    char at(int c, int r) const {  // r counted from the top
        if (r < 0 || r >= height() || c < 0 || c >= int(rows[size_t(r)].size())) return '.';
        return rows[size_t(r)][size_t(c)];
    }
    // Centre of a cell in room coordinates (y up, origin at the grid's lower left corner).
    double cx(double c) const { return (c + 0.5) * cell; }
    // Rows count from the top but y from the bottom: in a grid of 10 rows with cell 12, row 0 has
    // its centre at 114 and row 9 at 6.
    double cy(double r) const { return (height() - r - 0.5) * cell; }
};

// Slopes count as solid, so a block beside one gets no open edge there. Platforms and ropes do not
// count.
bool solid(char ch) { return ch == '#' || ch == '/' || ch == '\\' || ch == 'p' || ch == 'q'; }

} // namespace

// A one-letter prefix forces the kind: s:12 is the string 12, while plain 12 is an integer.
// Without a known prefix the text decides: true or false, then integer, then decimal, otherwise
// string. Integers are tested first because isDecimal would accept 12 as well; 12.0 becomes a
// real.
Plist mapValue(const std::string& word) {
    if (word.size() >= 2 && word[1] == ':') {
        std::string rest = word.substr(2);
        switch (word[0]) {
        case 's': return Plist::string(rest);
        case 'i': return Plist::integer(std::atoll(rest.c_str()));
        case 'r': return Plist::real(std::atof(rest.c_str()));
        case 'b': return Plist::boolean(rest == "true" || rest == "1");
        case 'a': {
            // An array of strings, split at each '|' (empty entries kept).
            Plist list = Plist::array();
            // Without this return, a bare "a:" would give a list holding one empty string.
            if (rest.empty()) return list;
            size_t from = 0;
            for (size_t bar = rest.find('|'); bar != std::string::npos; bar = rest.find('|', from)) {
                list.push(Plist::string(rest.substr(from, bar - from)));
                // For x||y, the bars at 1 and 2 give x and an empty entry, and the push after the
                // loop adds y.
                from = bar + 1;
            }
            list.push(Plist::string(rest.substr(from)));
            return list;
        }
        // An unknown letter is no prefix: x:1 goes on to the tests below with its full text and
        // ends as a string.
        default: break;
        }
    }
    if (word == "true" || word == "false") return Plist::boolean(word == "true");
    if (isInteger(word)) return Plist::integer(std::atoll(word.c_str()));
    if (isDecimal(word)) return Plist::real(std::atof(word.c_str()));
    return Plist::string(word);
}

// What the handlers share while one map is read. scope, room and rooms point into doc, and
// objectLines into f, so neither may be moved or reloaded meanwhile, and adding entries to doc
// must leave the earlier ones in place.
struct MapCompiler::State {
    ContentFile f;
    std::string mapName;
    Plist doc;
    // Null until the map line has been read, which is how build knows that the file has not
    // started properly.
    Plist* scope = nullptr;  // the map or the current room
    Plist* room = nullptr;
    std::vector<Plist*> rooms;
    Grid grid;
    std::string tileset;
    // autoId starts again with each room, while blockZ keeps its value into later rooms until
    // another blockz line.
    int roomId = -1, autoId = 0, blockZ = 3;
    bool cameraLimits = true;
    // Collected over the whole map rather than per room, grid pieces and camera limits included,
    // so two rooms cannot share an object id unnoticed.
    std::set<long long> ids;
    std::set<int> roomIds;
    std::map<char, std::pair<int, int>> marks;  // grid letters where objects are placed
    int gridEnd = 0;  // the last raw line of the current grid
    int playerLine = 1;
    std::vector<const ContentLine*> objectLines;

    bool mapWide() const { return scope == &doc; }

    // n counts the directive's own word, so "room <id>" needs 2. Handlers stop on false, before
    // they index a word that is not there.
    bool need(const ContentLine& l, size_t n, const char* form) {
        if (l.words.size() < n) {
            f.error(l.number, std::string("expected: ") + form);
            return false;
        }
        return true;
    }

    void addObject(const ContentLine& l, Plist obj) {
        long long id = std::atoll(obj["ID"].text().c_str());
        // A repeated id is reported, yet the object is still stored under it; the failure flag is
        // what keeps the map from being written.
        if (!ids.insert(id).second) f.error(l.number, "object id " + std::to_string(id) + " is used twice in this map");
        (*room)["Objects"]["Object_" + std::to_string(id)] = std::move(obj);
    }

    // A level piece of the grid: c0, r0 the upper left cell; ids listed column by column, each from the
    // bottom up.
    void piece(const std::string& bloc, const std::string& editor, int c0, int r0, int cols, int rows,
               const std::vector<int>& tileIds, int initial) {
        const int H = grid.height(), cell = grid.cell;
        Plist o;
        o["Type"] = Plist::string("Editable");
        o["EditorName"] = Plist::string(editor);
        o["BlocType"] = Plist::string(bloc);
        o["InitialID"] = Plist::integer(initial);
        o["Deco"] = Plist::boolean(false);
        o["ZDepth"] = Plist::integer(blockZ);
        // A room has a block of 1000 ids: room 2 numbers its pieces from 12000 up, and 12999 is
        // taken by its camera limits.
        long long id = 10000 + roomId * 1000 + autoId++;
        o["ID"] = Plist::integer(id);
        // The position is the piece's centre, with y counted from the bottom. In a grid of 10 rows
        // with cell 12, a piece at column 2, row 8, three wide and two high, lies at {42,12}.
        o["Position"] = Plist::string(point((c0 + cols / 2.0) * cell, (H - r0 - rows / 2.0) * cell));
        o["TiledSize"] = Plist::string(point(cols, rows));
        o["TileSize"] = Plist::string(point(cell, cell));
        o["SpriteSize"] = Plist::string(point(cols * cell, rows * cell));
        o["TiledTileName"] = Plist::string(tileset + "_" + bloc);
        std::string text;
        // The ids are joined by dashes, so 0, 1 and 2 become 0-1-2.
        for (size_t i = 0; i < tileIds.size(); ++i) text += (i ? "-" : "") + std::to_string(tileIds[i]);
        o["TilesIDs"] = Plist::string(text);
        o["NewMethod"] = Plist::boolean(true);
        o["FlipX"] = Plist::boolean(false);
        o["FlipY"] = Plist::boolean(false);
        o["Rotation"] = Plist::integer(0);
        ids.insert(id);
        (*room)["Objects"]["Object_" + std::to_string(id)] = std::move(o);
    }

    // Turns the room's grid into level pieces once the room is complete.
    void finishRoom(int line) {
        if (!room) return;
        int W = grid.width(), H = grid.height(), cell = grid.cell;
        if (W > 0 && tileset.empty()) f.error(line, "room " + std::to_string(roomId) + " has a grid but no tileset line");
        // Claimed cells are tracked twice, in used and in roped, since a '+' belongs to a platform
        // and to a rope at once; with a single record, the first to claim it would hide the other.
        std::vector<std::vector<bool>> used(size_t(H), std::vector<bool>(size_t(W), false));
        std::vector<std::vector<bool>> roped(size_t(H), std::vector<bool>(size_t(W), false));
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                char ch = grid.at(c, r);
                // The scan goes downward, so a rope is met at its top and claimed whole; the roped
                // test stops its lower cells from starting ropes of their own.
                if ((ch == 'H' || ch == '+') && !roped[size_t(r)][size_t(c)]) {
                    // A rope: a column of 'H', its top cell possibly a '+' inside a platform.
                    int r1 = r;
                    while (r1 + 1 < H && grid.at(c, r1 + 1) == 'H') ++r1;
                    std::vector<int> tiles;
                    // Goes from the bottom up, the order piece expects: a rope of three cells
                    // gives 0-0-1, with the 1 at the top.
                    for (int y = r1; y >= r; --y) {
                        roped[size_t(y)][size_t(c)] = true;
                        tiles.push_back(y == r ? 1 : 0);
                    }
                    piece("rope", "rope", c, r, 1, r1 - r + 1, tiles, 0);
                }
                // Ropes do not set used, so a '+' passes this test and still reaches the platform
                // branch.
                if (used[size_t(r)][size_t(c)]) continue;
                if (ch == '#') {
                    // Greedy rectangle: the run along the row, then down while the run continues.
                    int c1 = c;
                    while (c1 + 1 < W && grid.at(c1 + 1, r) == '#' && !used[size_t(r)][size_t(c1 + 1)]) ++c1;
                    int r1 = r;
                    // Takes one more row as long as the whole run c..c1 is unclaimed '#' there.
                    // With "###" above "##.", the second row fails at its third cell, which leaves
                    // one piece of three cells and, later in the scan, one of two.
                    for (;;) {
                        bool full = r1 + 1 < H;
                        for (int x = c; full && x <= c1; ++x)
                            full = grid.at(x, r1 + 1) == '#' && !used[size_t(r1 + 1)][size_t(x)];
                        if (!full) break;
                        ++r1;
                    }
                    std::vector<int> tiles;
                    for (int x = c; x <= c1; ++x)
                        for (int y = r1; y >= r; --y) {
                            used[size_t(y)][size_t(x)] = true;
                            // Open sides add up: 1 above, 2 below, 4 left, 8 right. A lone block
                            // gets 15, a cell within the top of a wide floor 1. Neighbours are
                            // read from the grid, not from the rectangle, so two rectangles that
                            // touch set no bit where they meet. Beyond the grid counts as open.
                            int mask = (!solid(grid.at(x, y - 1)) ? 1 : 0) | (!solid(grid.at(x, y + 1)) ? 2 : 0) |
                                       (!solid(grid.at(x - 1, y)) ? 4 : 0) | (!solid(grid.at(x + 1, y)) ? 8 : 0);
                            tiles.push_back(mask);
                        }
                    piece("bloc", "bloc", c, r, c1 - c + 1, r1 - r + 1, tiles, 1);
                } else if (ch == '/' || ch == '\\' || ch == 'p' || ch == 'q') {
                    int initial = ch == '/' ? 2 : ch == '\\' ? 3 : ch == 'p' ? 4 : 5;
                    used[size_t(r)][size_t(c)] = true;
                    // Slopes use the ids after the sixteen masks 0 to 15: '/' gives 14 + 2 = 16
                    // and 'q' gives 14 + 5 = 19.
                    piece("bloc", "bloc", c, r, 1, 1, {14 + initial}, initial);
                } else if (ch == '=' || ch == '+') {
                    // A '+' is a platform cell as well as a rope's top.
                    int c1 = c;
                    while (c1 + 1 < W && (grid.at(c1 + 1, r) == '=' || grid.at(c1 + 1, r) == '+')) ++c1;
                    std::vector<int> tiles;
                    for (int x = c; x <= c1; ++x) {
                        used[size_t(r)][size_t(x)] = true;
                        // 0 is the left end, 1 the middle, 2 the right end and 3 a platform of a
                        // single cell; four cells give 0-1-1-2.
                        tiles.push_back(c == c1 ? 3 : x == c ? 0 : x == c1 ? 2 : 1);
                    }
                    piece("blocuni", "blocuni", c, r, c1 - c + 1, 1, tiles, 0);
                }
            }
        if (cameraLimits && W > 0 && H > 0) {
            // The camera reads the origin as the lower corner and the size as the upper one, so a
            // limits object describes its area with a negative size.
            Plist o;
            o["Type"] = Plist::string("Scalable");
            o["EditorName"] = Plist::string("camera_limits");
            // The last id of the room's block, away from the pieces, which count up from its
            // start.
            long long id = 10000 + roomId * 1000 + 999;
            o["ID"] = Plist::integer(id);
            o["ZDepth"] = Plist::integer(0);
            // The area is the whole grid: 40 by 20 cells of 12 give the position {240,120} and the
            // size {-480,-240}.
            o["Position"] = Plist::string(point(W * cell / 2.0, H * cell / 2.0));
            o["SpriteSize"] = Plist::string(point(-W * cell, -H * cell));
            ids.insert(id);
            (*room)["Objects"]["Object_" + std::to_string(id)] = std::move(o);
        }
    }

    // The room's object lines, read once its grid (and so its letters) is known.
    void placeObjects() {
        for (const ContentLine* lp : objectLines) {
            const ContentLine& l = *lp;
            // object <Type> <EditorName> <ID> [pos=x,y | cell=<letter> | cell=c,r] [z=n] [Key=Value ...]
            if (!need(l, 4, "object <Type> <EditorName> <ID> ...") || !isInteger(l.words[3])) {
                // need has already reported a line that is too short, so this message is kept for
                // a bad id.
                if (l.words.size() >= 4) f.error(l.number, "the object id must be an integer");
                continue;
            }
            Plist o;
            o["Type"] = Plist::string(l.words[1]);
            o["EditorName"] = Plist::string(l.words[2]);
            long long id = std::atoll(l.words[3].c_str());
            if (id >= 10000) f.error(l.number, "object ids from 10000 on are kept for the grid's pieces");
            o["ID"] = Plist::integer(id);
            // This and the three values below are defaults: a z= or Key=Value word later on the
            // line writes to the same entry and replaces them.
            o["ZDepth"] = Plist::integer(4);
            o["FlipX"] = Plist::boolean(false);
            o["FlipY"] = Plist::boolean(false);
            o["Rotation"] = Plist::integer(0);
            bool placed = false;
            for (size_t i = 4; i < l.words.size(); ++i) {
                const std::string& w = l.words[i];
                size_t eq = w.find('=');
                if (eq == std::string::npos || eq == 0) {
                    f.error(l.number, "expected Key=Value, got " + w);
                    continue;
                }
                std::string k = w.substr(0, eq), v = w.substr(eq + 1);
                if (k == "pos") {
                    double x = 0, y = 0;
                    if (std::sscanf(v.c_str(), "%lf,%lf", &x, &y) != 2) f.error(l.number, "pos=<x>,<y>");
                    // After a malformed pos the object still counts as placed, which avoids a
                    // second message for the same line.
                    o["Position"] = Plist::string(point(x, y));
                    placed = true;
                } else if (k == "cell") {
                    int c = 0, r = 0;
                    double dx = 0, dy = 0;
                    // What follows '+' is an offset in room units, y upward. The sign cannot be
                    // mistaken for a grid letter, because onGrid reserves it. With P at column 3,
                    // row 7 of a grid of 10 rows and cell 12, P+0,6 gives {42,36}.
                    size_t plus = v.find('+');
                    std::string where = v.substr(0, plus);
                    if (plus != std::string::npos) std::sscanf(v.c_str() + plus + 1, "%lf,%lf", &dx, &dy);
                    // A single character must be a letter found in this room's grid; other text is
                    // read as column,row, both from 0 and the row from the top.
                    if (where.size() == 1 && marks.count(where[0])) {
                        c = marks[where[0]].first;
                        r = marks[where[0]].second;
                    } else if (std::sscanf(where.c_str(), "%d,%d", &c, &r) != 2) {
                        f.error(l.number, "cell=<grid letter> or cell=<column>,<row> (optionally +dx,dy)");
                        continue;
                    }
                    o["Position"] = Plist::string(point(grid.cx(c) + dx, grid.cy(r) + dy));
                    placed = true;
                } else if (k == "z") {
                    o["ZDepth"] = Plist::integer(std::atoi(v.c_str()));
                } else {
                    // Other keys pass through mapValue, so a prefix such as s: can force the kind
                    // of a value here.
                    o[k] = mapValue(v);
                }
            }
            if (!placed) f.error(l.number, "the object needs pos= or cell=");
            addObject(l, std::move(o));
        }
        // Emptied so that the next room does not place these lines again.
        objectLines.clear();
    }

    // Runs when the next room line arrives and once more after the last line. Waiting until then
    // lets object, tileset and blockz lines stand before or after the grid they depend on. Before
    // the first room there is nothing to close.
    void closeRoom(int line) {
        if (!room) return;
        placeObjects();
        finishRoom(line);
    }

    // Every map and room carries these blocks; the form may leave them out.
    static void defaults(Plist& into, bool mapWide) {
        // The test goes through entries() because indexing with [] is how this code creates an
        // entry. A block is filled in as a whole when it is absent; one that the form wrote is
        // left as it is.
        if (!into.entries().count("BGM")) {
            into["BGM"]["BackgroundMusic"] = Plist::string("");
            into["BGM"]["BackgroundMusicVolume"] = Plist::real(1.0);
        }
        if (!into.entries().count("Camera")) {
            into["Camera"]["CameraZoomFrom"] = Plist::real(1.0);
            into["Camera"]["CameraZoomTo"] = Plist::real(1.0);
            if (mapWide) into["Camera"]["CameraZoom"] = Plist::string("no");
        }
        if (!into.entries().count("Meteo")) {
            Plist& m = into["Meteo"];
            m["Meteo"] = Plist::string("no");
            m["MeteoIntensity"] = Plist::real(0);
            m["WindDirection"] = Plist::string("no");
            m["WindIntensity"] = Plist::real(0);
            m[mapWide ? "MeteoConstant" : "ConstantMeteo"] = Plist::boolean(true);
            m[mapWide ? "WindConstant" : "ConstantWind"] = Plist::boolean(true);
        }
        if (!into.entries().count("Light")) {
            Plist& g = into["Light"];
            g["GlobalLight"] = Plist::string("no");
            g["GlobalLightIntensity"] = Plist::real(1.0);
            g["GlobalLightRed"] = Plist::integer(255);
            g["GlobalLightGreen"] = Plist::integer(255);
            g["GlobalLightBlue"] = Plist::integer(255);
        }
    }
};

// Maps a line's first word to its handler and to the part of the file where it may stand. tiles
// and decos share one handler, which tells them apart by that word. A new directive needs an entry
// here and a handler that may count on this placement.
const std::map<std::string, MapCompiler::DirectiveEntry>& MapCompiler::directives() {
    static const std::map<std::string, DirectiveEntry> table = {
        {"map", {&MapCompiler::onMap, Scope::Any}},
        {"room", {&MapCompiler::onRoom, Scope::Any}},
        {"music", {&MapCompiler::onMusic, Scope::Any}},
        {"camera", {&MapCompiler::onCamera, Scope::Any}},
        {"meteo", {&MapCompiler::onMeteo, Scope::Any}},
        {"light", {&MapCompiler::onLight, Scope::Any}},
        {"background", {&MapCompiler::onBackground, Scope::Any}},
        {"repop", {&MapCompiler::onRepop, Scope::Map}},
        {"tiles", {&MapCompiler::onSheets, Scope::Map}},
        {"decos", {&MapCompiler::onSheets, Scope::Map}},
        {"player", {&MapCompiler::onPlayer, Scope::Map}},
        {"lucioles", {&MapCompiler::onLucioles, Scope::Room}},
        {"tileset", {&MapCompiler::onTileset, Scope::Room}},
        {"blockz", {&MapCompiler::onBlockZ, Scope::Room}},
        {"camera_limits", {&MapCompiler::onCameraLimits, Scope::Room}},
        {"grid", {&MapCompiler::onGrid, Scope::Room}},
        {"object", {&MapCompiler::onObject, Scope::Room}},
    };
    return table;
}

bool MapCompiler::build(const std::string& path) {
    State s;
    if (!s.f.load(path)) return false;
    // The file name without folder and extension names the map, its output file and the name that
    // onMap expects.
    s.mapName = std::filesystem::path(path).stem().string();
    for (const auto& l : s.f.lines()) {
        const std::string& name = l.words[0];
        // Grid rows were also split into words by load and turn up here as ordinary lines; without
        // this skip they would be taken for directives.
        if (l.number <= s.gridEnd) continue;  // rows of a grid already read
        // Handlers use scope without testing it, so nothing but a map line may pass while it is
        // null.
        if (!s.scope && name != "map") {
            s.f.error(l.number, "the file starts with: map <name>");
            continue;
        }
        auto found = directives().find(name);
        // Map lines fit while scope is the map, Room lines once it is a room. A grid line before
        // the first room compares false with true and is refused; a tiles line inside a room
        // compares true with false and is refused too.
        const bool fits = found != directives().end() &&
                          (found->second.scope == Scope::Any || (found->second.scope == Scope::Map) == s.mapWide());
        if (!fits) {
            s.f.error(l.number, "unknown line \"" + name + "\"");
            continue;
        }
        (this->*found->second.read)(s, l);
    }
    // The last room has no following room line to close it. This must come before the checks
    // below, since closing is what fills ids.
    s.closeRoom(0);
    if (!s.scope) s.f.error(1, "empty map");
    if (s.rooms.empty()) s.f.error(1, "a map needs at least one room");
    State::defaults(s.doc, true);
    // Rooms get the same blocks as the map, with the flag names and camera keys that differ for a
    // room.
    for (Plist* r : s.rooms) State::defaults(*r, false);
    if (s.doc.entries().count("RepopDatas")) {
        // The respawn point must name an object of this map when it respawns here.
        Plist& rp = s.doc["RepopDatas"];
        // The objects of another map are not known here, so the id is checked just when the repop
        // line names this map.
        if (rp["RepopMapName"].text() == s.mapName && !s.ids.count(std::atoll(rp["RepopObjectID"].text().c_str())))
            s.f.error(1, "repop names object " + rp["RepopObjectID"].text() + ", which this map does not have");
    }
    if (s.doc.entries().count("Player")) {
        // A map opened directly starts in this room.
        Plist& start = s.doc["Player"];
        // Checked after the whole file, because the player line stands before the rooms it can
        // name.
        if (start.entries().count("RoomID") && !s.roomIds.count(std::atoi(start["RoomID"].text().c_str())))
            s.f.error(s.playerLine, "the player line starts in room " + start["RoomID"].text() + ", which this map does not have");
    }
    // Reached after all checks, so the messages of one run cover the whole file, and a map with an
    // error leaves no new output.
    if (s.f.failed()) return false;
    return _out.write(std::string(folder()) + "/" + s.mapName + ".plist", s.doc.toXml());
}

void MapCompiler::onMap(State& s, const ContentLine& l) {
    if (!s.need(l, 2, "map <name>")) return;
    if (s.scope) s.f.error(l.number, "the map line comes first, once");
    // Set even after an error, so that the lines that follow are still read and checked.
    s.scope = &s.doc;
    s.doc["Metadata"]["MapName"] = Plist::string(s.mapName + ".plist");
    if (l.words[1] != s.mapName) s.f.error(l.number, "the map's name must be its file name, " + s.mapName);
}

void MapCompiler::onRoom(State& s, const ContentLine& l) {
    const auto& w = l.words;
    if (!s.need(l, 2, "room <id>") || !isInteger(w[1])) return;
    // Must come before roomId, grid and tileset change: the pieces of the room being closed are
    // built from them.
    s.closeRoom(l.number);
    s.roomId = std::atoi(w[1].c_str());
    if (!s.roomIds.insert(s.roomId).second) s.f.error(l.number, "room " + w[1] + " is defined twice");
    // Creates the room's entry and keeps its address; handlers write through it until the next
    // room line.
    s.room = &s.doc["Rooms"]["Room_" + w[1]];
    (*s.room)["RoomID"] = Plist::integer(s.roomId);
    (*s.room)["Objects"] = Plist::dict();
    s.rooms.push_back(s.room);
    s.scope = s.room;
    // From here on, what belonged to the previous room is cleared; a grid or letter left over
    // would place its pieces or objects in this room as well.
    s.grid = Grid{};
    s.tileset.clear();
    s.autoId = 0;
    s.cameraLimits = true;
    s.marks.clear();
}

void MapCompiler::onMusic(State& s, const ContentLine& l) {
    const auto& w = l.words;
    if (!s.need(l, 2, "music <name|-> [volume]")) return;
    Plist& b = (*s.scope)["BGM"];
    // A dash stands for no music and is written as an empty name. The volume is 1 when left out.
    b["BackgroundMusic"] = Plist::string(w[1] == "-" ? "" : w[1]);
    b["BackgroundMusicVolume"] = Plist::real(w.size() > 2 ? std::atof(w[2].c_str()) : 1.0);
}

void MapCompiler::onCamera(State& s, const ContentLine& l) {
    const auto& w = l.words;
    if (!s.need(l, 3, "camera <zoom from> <zoom to>")) return;
    Plist& c = (*s.scope)["Camera"];
    c["CameraZoomFrom"] = Plist::real(std::atof(w[1].c_str()));
    c["CameraZoomTo"] = Plist::real(std::atof(w[2].c_str()));
    if (s.mapWide()) c["CameraZoom"] = Plist::string("no");
}

void MapCompiler::onMeteo(State& s, const ContentLine& l) {
    const auto& w = l.words;
    if (!s.need(l, 2, "meteo <no|rain|snow> [intensity] [wind no|left|right] [wind intensity]")) return;
    const bool mapWide = s.mapWide();
    Plist& m = (*s.scope)["Meteo"];
    m["Meteo"] = Plist::string(w[1]);
    // Trailing words may be left out: "meteo rain 0.5" gives the wind direction no and a wind
    // intensity of 0.
    m["MeteoIntensity"] = Plist::real(w.size() > 2 ? std::atof(w[2].c_str()) : 0.0);
    m["WindDirection"] = Plist::string(w.size() > 3 ? w[3] : "no");
    m["WindIntensity"] = Plist::real(w.size() > 4 ? std::atof(w[4].c_str()) : 0.0);
    // The map-wide block and the room block spell the two flags differently.
    m[mapWide ? "MeteoConstant" : "ConstantMeteo"] = Plist::boolean(true);
    m[mapWide ? "WindConstant" : "ConstantWind"] = Plist::boolean(true);
}

void MapCompiler::onLight(State& s, const ContentLine& l) {
    const auto& w = l.words;
    // Five values are required even for "no", unlike the music and meteo lines, whose last words
    // are optional.
    if (!s.need(l, 6, "light <on|no> <intensity 0..1> <red> <green> <blue>")) return;
    Plist& g = (*s.scope)["Light"];
    g["GlobalLight"] = Plist::string(w[1]);
    g["GlobalLightIntensity"] = Plist::real(std::atof(w[2].c_str()));
    g["GlobalLightRed"] = Plist::integer(std::atoi(w[3].c_str()));
    g["GlobalLightGreen"] = Plist::integer(std::atoi(w[4].c_str()));
    g["GlobalLightBlue"] = Plist::integer(std::atoi(w[5].c_str()));
}

void MapCompiler::onBackground(State& s, const ContentLine& l) {
    const auto& w = l.words;
    (*s.scope)["Background"] = Plist::string(w.size() > 1 && w[1] != "-" ? w[1] : "");
    // "background - dark": a room left black on purpose. The game never reads the mark; the content
    // check does, and refuses any other room without a background.
    if (w.size() > 2) {
        if (w[1] != "-" || w[2] != "dark")
            s.f.error(l.number, "expected: background <name> | background - [dark]");
        else
            (*s.scope)["DarkOnPurpose"] = Plist::boolean(true);
    }
}

void MapCompiler::onRepop(State& s, const ContentLine& l) {
    const auto& w = l.words;
    if (!s.need(l, 4, "repop <map> <room id> <object id>")) return;
    // Written to the map whatever it names; whether the object exists is tested in build, when the
    // ids of the rooms are known.
    Plist& repop = s.doc["RepopDatas"];
    repop["RepopMapName"] = Plist::string(w[1]);
    repop["RepopRoomID"] = Plist::integer(std::atoi(w[2].c_str()));
    repop["RepopObjectID"] = Plist::integer(std::atoi(w[3].c_str()));
}

void MapCompiler::onSheets(State& s, const ContentLine& l) {
    const auto& w = l.words;
    Plist& list = s.doc[w[0] == "tiles" ? "NeededTilesSpriteSheets" : "NeededDecosSpriteSheets"];
    // The first line of its kind makes the list, and later ones append, so a long list can be
    // spread over several lines.
    if (list.kind() != Plist::Kind::Array) list = Plist::array();
    for (size_t i = 1; i < w.size(); ++i) list.push(Plist::string(w[i]));
}

namespace {

// The start block's keys, as the game reads them when a map is opened directly.
enum class StartKind { Point, Int, Bool, Names };
// One key that a player line accepts, with the kind that selects how onPlayer reads its value.
// Group 0 means that the key stands alone.
struct StartKey {
    const char* name;
    StartKind kind;
    int group;  // keys of one group are read together: one given writes them all
};
const StartKey kStartKeys[] = {
    {"Position", StartKind::Point, 0},      {"RoomID", StartKind::Int, 0},
    {"Life", StartKind::Int, 0},            {"Keys", StartKind::Int, 0},
    {"ClothLvl", StartKind::Int, 0},        {"RingLvl", StartKind::Int, 0},
    {"SwordLvl", StartKind::Int, 0},        {"MusicomAvailable", StartKind::Bool, 0},
    {"BoueeOn", StartKind::Bool, 0},        {"DoubleJumpOn", StartKind::Bool, 0},
    {"WallJumpOn", StartKind::Bool, 0},     {"MasterScrollOn", StartKind::Bool, 0},
    {"OrbBlue", StartKind::Bool, 1},        {"OrbGreen", StartKind::Bool, 1},
    {"OrbRed", StartKind::Bool, 1},         {"OrbYellow", StartKind::Bool, 1},
    {"EggBlue", StartKind::Bool, 2},        {"EggGreen", StartKind::Bool, 2},
    {"EggRed", StartKind::Bool, 2},         {"EggYellow", StartKind::Bool, 2},
    {"ForestBook", StartKind::Bool, 3},     {"SwampBook", StartKind::Bool, 3},
    {"SnowBook", StartKind::Bool, 3},       {"LavaBook", StartKind::Bool, 3},
    {"ItemsQuest", StartKind::Names, 0},    {"RunesAvailable", StartKind::Names, 0},
};

// The names a list key may hold, and the prefix of each name's key in the written dictionary.
// The quest items are the contained-object names of kinds 3 to 14, in the game's index order.
const std::vector<std::string> kQuestItemNames = {"gem",        "violin",     "contrebasse", "balls",
                                                  "garland",    "glasses",    "lavakey",     "lavakeyrestored",
                                                  "lavastone1", "lavastone2", "lavastone3",  "fish"};
// Written with the prefix "rune", so ra becomes the key runera.
const std::vector<std::string> kRuneSyllables = {"ra", "ha", "u", "o", "ka", "da", "i", "e", "za", "fa", "ta", "n"};

} // namespace

void MapCompiler::onPlayer(State& s, const ContentLine& l) {
    // player Key=Value ...: the start block of a map opened directly. Only the keys the game reads
    // are accepted, each with the kind it reads.
    const auto& w = l.words;
    Plist& p = s.doc["Player"];
    // Kept for the room check in build, which runs long after this line and still has to name it.
    s.playerLine = l.number;
    for (size_t i = 1; i < w.size(); ++i) {
        size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            s.f.error(l.number, "player Key=Value ..., got " + w[i]);
            continue;
        }
        std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
        const StartKey* key = nullptr;
        for (const StartKey& known : kStartKeys)
            if (k == known.name) key = &known;
        if (!key) {
            s.f.error(l.number, "unknown player key \"" + k + "\"");
            continue;
        }
        switch (key->kind) {
        case StartKind::Point: {
            double x = 0, y = 0;
            char tail = 0;
            // The %c matches just when something follows the second number: "10,20" gives 2, while
            // "10,20x" gives 3 and is refused.
            if (std::sscanf(v.c_str(), "%lf,%lf%c", &x, &y, &tail) != 2) s.f.error(l.number, k + "=<x>,<y>");
            p[k] = Plist::string(point(x, y));
            break;
        }
        case StartKind::Int:
            // The value is stored even after this error; the failure flag stops the map from being
            // written.
            if (!isInteger(v)) s.f.error(l.number, k + " takes an integer, got " + v);
            p[k] = Plist::integer(std::atoll(v.c_str()));
            break;
        case StartKind::Bool:
            if (v != "true" && v != "false") s.f.error(l.number, k + " takes true or false, got " + v);
            // The game reads a group only when its first key is there: write the whole group.
            if (key->group)
                for (const StartKey& other : kStartKeys)
                    if (other.group == key->group && !p.entries().count(other.name)) p[other.name] = Plist::boolean(false);
            // Comes after the group fill, which may just have set this very key to false.
            // OrbRed=true alone writes OrbBlue, OrbGreen and OrbYellow as false; a key given
            // earlier on the line keeps its value.
            p[k] = Plist::boolean(v == "true");
            break;
        case StartKind::Names: {
            // A comma-separated list of names, each set true; every other name of the list is false.
            const bool quest = k == "ItemsQuest";
            const std::vector<std::string>& names = quest ? kQuestItemNames : kRuneSyllables;
            const std::string prefix = quest ? "" : "rune";
            Plist dict = Plist::dict();
            // Starting from false for the whole list means that an empty value gives a complete
            // dictionary with nothing set.
            for (const std::string& n : names) dict[prefix + n] = Plist::boolean(false);
            size_t from = 0;
            while (from < v.size()) {
                size_t comma = v.find(',', from);
                std::string n = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                // Moves on before the name is checked, as the continue below would otherwise
                // repeat the same name forever. For "gem,fish", from goes from 0 to 4 and then to
                // 8, the end.
                from = comma == std::string::npos ? v.size() : comma + 1;
                if (std::find(names.begin(), names.end(), n) == names.end()) {
                    s.f.error(l.number, k + ": \"" + n + "\" is not one of " +
                                            (quest ? "the quest items" : "the rune syllables"));
                    continue;
                }
                dict[prefix + n] = Plist::boolean(true);
            }
            // Replaces the whole dictionary, so when a key is given twice its last list counts and
            // the two are not merged.
            p[k] = std::move(dict);
            break;
        }
        }
    }
}

// Uses room directly, which the table allows by admitting this line inside a room alone. Anything
// but 1 is written as false.
void MapCompiler::onLucioles(State& s, const ContentLine& l) {
    (*s.room)["Others"]["Lucioles"] = Plist::boolean(l.words.size() > 1 && l.words[1] == "1");
}

// The name is read when the room closes, where piece puts it before the piece's kind, as in
// name_bloc.
void MapCompiler::onTileset(State& s, const ContentLine& l) {
    if (s.need(l, 2, "tileset <name>")) s.tileset = l.words[1];
}

// Applies to the whole room, whichever side of the grid it stands on, because the pieces are built
// at closing.
void MapCompiler::onBlockZ(State& s, const ContentLine& l) {
    if (s.need(l, 2, "blockz <z depth>")) s.blockZ = std::atoi(l.words[1].c_str());
}

void MapCompiler::onCameraLimits(State& s, const ContentLine& l) {
    // Just the word off turns the limits object off; a line without a value turns it on.
    s.cameraLimits = !(l.words.size() > 1 && l.words[1] == "off");
}

void MapCompiler::onGrid(State& s, const ContentLine& l) {
    // Grid rows are read raw (a row may start with "#"), up to a line holding only "end".
    const int gridLine = l.number;
    // Without a size the cell stays at 12. Text that is not a number reads as 0 and is raised to
    // 1, so cells keep a positive size.
    if (l.words.size() > 1) s.grid.cell = std::max(1, std::atoi(l.words[1].c_str()));
    const auto& raw = s.f.rawLines();
    size_t i = size_t(l.number);  // raw index of the line after "grid"
    for (; i < raw.size(); ++i) {
        std::string row = raw[i];
        size_t start = row.find_first_not_of(" \t");
        // Indentation is not part of the grid, so rows can be indented freely. Blanks between
        // other characters stay and read as empty cells.
        row = start == std::string::npos ? "" : row.substr(start);
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t' || row.back() == '\r')) row.pop_back();
        if (row == "end") break;
        s.grid.rows.push_back(row);
    }
    if (i == raw.size()) {
        s.f.error(gridLine, "grid without end");
        // The rest of the file was taken as rows, so build skips it instead of calling each of its
        // lines unknown.
        s.gridEnd = int(raw.size());
        return;
    }
    // i is the index of the "end" line, so i + 1 is its number, and build goes on with the line
    // after it.
    s.gridEnd = int(i) + 1;
    // A row shorter than the others would leave open cells along the room's edge (a hole in a
    // wall or a floor), since a missing cell reads as empty: every row must be as wide as the first.
    for (size_t r = 1; r < s.grid.rows.size(); ++r)
        if (s.grid.rows[r].size() != s.grid.rows[0].size())
            s.f.error(gridLine + int(r) + 1, "grid row " + std::to_string(s.grid.rows[r].size()) + " cells wide, the first " +
                                                 std::to_string(s.grid.rows[0].size()));
    for (int r = 0; r < s.grid.height(); ++r)
        for (int c = 0; c < s.grid.width(); ++c) {
            char ch = s.grid.at(c, r);
            // Characters outside this set are marks for cell=<letter>. A new kind of grid cell
            // must be added here, or it would be taken as a mark and erased from the grid.
            if (std::string("#/\\pq=+H. ").find(ch) == std::string::npos) {
                if (s.marks.count(ch)) s.f.error(gridLine, std::string("grid letter ") + ch + " appears twice");
                s.marks[ch] = {c, r};
                // The mark becomes an empty cell, so finishRoom sees an open space there and the
                // blocks around it get their edges.
                s.grid.rows[size_t(r)][size_t(c)] = '.';
            }
        }
}

void MapCompiler::onObject(State& s, const ContentLine& l) {
    // Placed when the room closes, once its grid letters are known.
    s.objectLines.push_back(&l);
}

} // namespace resbuild
