// Turns sheet manifests (content/sheets/*.sheet) into ".dat" archives of pictures and the loose
// frame lists of their sprite sheets.
//
//   archive <name>.dat                     following sheets and pictures go into this archive
//   sheet <sheet>                          a sprite sheet: <sheet>.png in the archive, <sheet>.plist beside it
//   size <w> <h>                           frame size of the lines that follow (per line: w= h=)
//   colors <role>=<rrggbb[aa]> ...         colours of the lines that follow (body, accent, detail, ...)
//   params <key>=<value> ...               other recipe words of the lines that follow
//   anim <name> <count> <shape> <motion> [key=value ...]   frames <name>_0000.png ... <name>_00NN.png
//   frame <name> <shape> [motion] [key=value ...]           one frame <name>.png
//   tiles <name> <count> <shape> [key=value ...]            frames <name>_0000.png ..., variant = index
//   variant <picture> [role=colour ...]    the sheet repainted in other colours, same frame list
//   folder <path>                          following pictures are loose files of that folder instead
//   picture <name>.png <w> <h> <shape> [motion] [key=value ...]   a single picture in the archive
//   stamp <x> <y> <w> <h> <shape> [motion] [key=value ...]  a small shape painted over the picture
//                                          line above it, centred at (x, y), y counted up from its bottom
//   frames <name> <count> <w> <h> <shape> <motion> [...]    single pictures <name>_0000.png ... in the archive
#pragma once

#include "ContentFile.h"
#include "OutputTree.h"
#include "ShapePainter.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace resbuild {

class SheetCompiler {
public:
    explicit SheetCompiler(OutputTree& out) : _out(out) {}
    // Reads one manifest; false on a syntax error.
    bool read(const std::string& path);
    // Paints, packs and writes every archive and frame list; false on failure.
    bool write();
    // The folder under the tree root where archives and frame lists go.
    static const char* folder() { return "Resources/Game"; }

private:
    struct Stamp {               // a small shape laid over a single picture or sheet frame
        PaintSpec spec;
        int x = 0, y = 0;        // its centre, y counted up from the picture's bottom edge
    };
    struct Item {                // one frame or picture to paint
        std::string name;        // frame or entry name, with ".png"
        PaintSpec spec;
        std::vector<Stamp> stamps;
    };
    struct Sheet {
        std::string name, archive, source;
        int line = 0;
        std::vector<Item> frames;
        std::vector<std::pair<std::string, std::map<std::string, Rgba>>> variants;
    };
    struct State {
        std::string archive;
        Sheet* sheet = nullptr;
        int w = 16, h = 16;
        std::map<std::string, Rgba> colors;
        std::map<std::string, std::string> params;
    };

    bool recipe(const ContentFile& f, const ContentLine& l, size_t from, State& st, PaintSpec& spec);
    // A single picture or sheet frame with its stamps; false with a reason when a shape cannot be
    // painted.
    static bool paintPicture(const Item& item, Canvas& out, std::string& error);
    bool addFrame(const ContentFile& f, int line, Sheet& sheet, Item item);

    OutputTree& _out;
    std::vector<Sheet> _sheets;                                        // in manifest order
    std::map<std::string, std::vector<Item>> _pictures;                 // archive -> single pictures
    std::set<std::string> _archives;
    std::map<std::string, std::string> _animationOwner;                 // animation -> sheet
    bool _ok = true;
};

class ZipWriter;
// Writes an archive into the tree (used by every compiler that makes one).
bool writeArchive(OutputTree& out, const std::string& relPath, const ZipWriter& zip);

} // namespace resbuild
