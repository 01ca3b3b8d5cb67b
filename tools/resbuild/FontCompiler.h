// The fonts: pixel-font sheets drawn from a TrueType outline into the game's grid of 24 x 6 glyph
// cells, and TrueType files copied under the names the game opens. Recipe (content/fonts/fonts.txt):
//
//   archive <name>.dat
//   pixelfont <picture>.png cell=<w>x<h> font=<ttf path> px=<pixel size> color=<rrggbb> [shadow=<rrggbb>] [bold=1]
//   scaled <picture>.png from=<picture>.png scale=<n> [outline=<rrggbb>]
//   truetype <file>.ttf <source ttf path>
#pragma once

#include "ContentFile.h"
#include "OutputTree.h"

#include <string>
#include <vector>

namespace resbuild {

class FontCompiler {
public:
    explicit FontCompiler(OutputTree& out) : _out(out) {}
    bool build(const std::string& recipePath);
    // The 144 glyphs of the pixel-font grid, row by row (24 per row); blanks are " ".
    static const std::vector<std::string>& glyphTable();
    static const char* ttfFolder() { return "Resources/fonts"; }

private:
    OutputTree& _out;
};

} // namespace resbuild
