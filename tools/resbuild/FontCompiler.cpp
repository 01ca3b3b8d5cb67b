// Pixel fonts through FreeType's monochrome rasteriser: each glyph is hinted to whole pixels and
// centred in its cell on a common base line.
#include "FontCompiler.h"

#include "Canvas.h"
#include "PngWriter.h"
#include "SheetCompiler.h"
#include "ZipWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>

namespace resbuild {

// Draws pixel-font sheets, enlarges them and copies TrueType files, following a recipe line by
// line. glyphTable fixes which character belongs to which cell, and build walks it with FreeType,
// so a glyph's index gives both its character and its place. An archive line must come before its
// pictures, which gather in one zip per archive name. Pictures are also kept as canvases, because
// a scaled line copies one made earlier in the recipe. The archives are written after the last
// line.
const std::vector<std::string>& FontCompiler::glyphTable() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t;
        auto row = [&t](std::vector<std::string> cells) {
            // Padding keeps the grid regular: the fourth row lists 22 cells and gets two blanks,
            // so the fifth still starts at index 96.
            cells.resize(24, " ");
            t.insert(t.end(), cells.begin(), cells.end());
        };
        row({"!", "\"", "#", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4", "5", "6",
             "7", "8", "9"});
        std::vector<std::string> r1(5, " ");
        for (char c = 'A'; c <= 'S'; ++c) r1.push_back(std::string(1, c));
        row(r1);
        std::vector<std::string> r2;
        for (char c = 'T'; c <= 'Z'; ++c) r2.push_back(std::string(1, c));
        for (char c = 'a'; c <= 'q'; ++c) r2.push_back(std::string(1, c));
        row(r2);
        std::vector<std::string> r3;
        for (char c = 'r'; c <= 'z'; ++c) r3.push_back(std::string(1, c));
        for (const char* s : {"?", " ", "$", "_", "~", "¿", "ß", "ø", "Ø", "æ", "Æ", "å", "Å"}) r3.push_back(s);
        row(r3);
        std::vector<std::string> r4(5, " ");
        for (const char* s : {"Á", "À", "Â", "Ä", "É", "È", "Ê", "Ë", "Í", "Ì", "Î", "Ï", "Ó", "Ò", "Ô", "Ö", "Ú", "Ù", "Û"})
            r4.push_back(s);
        row(r4);
        std::vector<std::string> r5;
        for (const char* s : {"Ü", "á", "à", "â", "ä", "é", "è", "ê", "ë", "í", "ì", "î", "ï", "ó", "ò", "ô", "ö", "ú", "ù",
                              "û", "ü"})
            r5.push_back(s);
        row(r5);
        return t;
    }();
    return table;
}

namespace {

// Gives the first code point of s, for sequences of one to three bytes. "é" is C3 A9: (0x03 << 6)
// | 0x29 = 0xE9. A longer or cut-off sequence gives '?', an empty string 0.
unsigned decodeUtf8(const std::string& s) {
    auto b = [&](size_t i) { return unsigned(static_cast<unsigned char>(s[i])); };
    if (s.empty()) return 0;
    if (b(0) < 0x80) return b(0);
    if ((b(0) & 0xE0) == 0xC0 && s.size() >= 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if ((b(0) & 0xF0) == 0xE0 && s.size() >= 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return '?';
}

bool parseCell(const std::string& s, int& w, int& h) { return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

} // namespace

bool FontCompiler::build(const std::string& recipePath) {
    ContentFile f;
    if (!f.load(recipePath)) return false;
    std::map<std::string, ZipWriter> zips;
    std::map<std::string, Canvas> drawn;  // picture name -> sheet, for scaled copies
    std::string archive;
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft)) {
        std::fprintf(stderr, "resbuild: FreeType does not start\n");
        return false;
    }
    bool ok = true;
    for (const auto& l : f.lines()) {
        const auto& w = l.words;
        auto kv = keyValues(w, 2);
        if (w[0] == "archive" && w.size() == 2) {
            archive = w[1];
            // Naming an archive creates its entry, so one without pictures is written too, and
            // returning to an earlier name adds to the same zip.
            zips[archive];
        } else if (w[0] == "pixelfont" && w.size() >= 2 && !archive.empty()) {
            int cw = 0, ch = 0, px = 0;
            Rgba color{255, 255, 255, 255}, shadow{0, 0, 0, 0};
            bool hasShadow = kv.count("shadow") && parseColor(kv["shadow"], shadow);
            // A missing key reads as an empty string, which atoi turns into 0, so the check below
            // refuses a line without px.
            px = std::atoi(kv["px"].c_str());
            if (!parseCell(kv["cell"], cw, ch) || px <= 0 || !parseColor(kv.count("color") ? kv["color"] : "ffffff", color)) {
                f.error(l.number, "pixelfont <name>.png cell=<w>x<h> font=<ttf> px=<n> color=<rrggbb>");
                ok = false;
                continue;
            }
            FT_Face face = nullptr;
            // FreeType calls return 0 on success, so a true value here means failure.
            if (FT_New_Face(ft, kv["font"].c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, FT_UInt(px))) {
                f.error(l.number, "cannot open the font " + kv["font"]);
                ok = false;
                continue;
            }
            bool bold = kv["bold"] == "1";
            Canvas sheet(cw * 24, ch * 6);
            const auto& table = glyphTable();
            // The base line sits so that capitals and descenders both fit the cell.
            int ascent = int(face->size->metrics.ascender >> 6);
            // These metrics are in 1/64 pixel, hence the shift; the descender lies below the base
            // line and is negative.
            int descent = -int(face->size->metrics.descender >> 6);
            // With ch = 16, ascent 10 and descent 3, the three spare rows are halved to 1 and the
            // base line falls on row 11. The minimum keeps it inside the cell when the font is too
            // tall.
            int baseline = std::min(ch - 1, (ch - (ascent + descent)) / 2 + ascent);
            for (size_t g = 0; g < table.size(); ++g) {
                unsigned code = decodeUtf8(table[g]);
                if (code == ' ') continue;
                // Renders one bit per pixel, without grey levels. A glyph that does not load
                // leaves its cell transparent and is not reported.
                if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) continue;
                const FT_Bitmap& bm = face->glyph->bitmap;
                // Glyph 30, for instance, goes to column 6 of row 1.
                int cellX = int(g % 24) * cw, cellY = int(g / 24) * ch;
                // Bold stamps the glyph twice, one pixel apart, which makes it one column wider.
                int gw = int(bm.width) + (bold ? 1 : 0);
                int ox = cellX + (cw - 1 - gw) / 2;  // one column kept for the shadow
                // bitmap_top counts upward from the base line, while the picture's y grows
                // downward.
                int oy = cellY + baseline - face->glyph->bitmap_top;
                for (int y = 0; y < int(bm.rows); ++y)
                    for (int x = 0; x < int(bm.width); ++x) {
                        // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is
                        // byte 1, mask 0x20.
                        bool on = bm.buffer[y * bm.pitch + (x >> 3)] & (0x80 >> (x & 7));
                        if (!on) continue;
                        for (int b = 0; b <= (bold ? 1 : 0); ++b) {
                            int X = ox + x + b, Y = oy + y;
                            // A glyph larger than its cell is cut at the border instead of running
                            // into the neighbour.
                            if (X < cellX || X >= cellX + cw || Y < cellY || Y >= cellY + ch) continue;
                            sheet.set(X, Y, color);
                            // The shadow falls one pixel right and down, and takes just
                            // transparent pixels of the same cell.
                            if (hasShadow && X + 1 < cellX + cw && Y + 1 < cellY + ch && sheet.get(X + 1, Y + 1).a == 0)
                                sheet.set(X + 1, Y + 1, shadow);
                        }
                    }
                // The shadow must not cover the glyph itself: repaint glyph pixels last.
                for (int y = 0; y < int(bm.rows); ++y)
                    for (int x = 0; x < int(bm.width); ++x)
                        if (bm.buffer[y * bm.pitch + (x >> 3)] & (0x80 >> (x & 7)))
                            for (int b = 0; b <= (bold ? 1 : 0); ++b) {
                                int X = ox + x + b, Y = oy + y;
                                if (X >= cellX && X < cellX + cw && Y >= cellY && Y < cellY + ch) sheet.set(X, Y, color);
                            }
            }
            FT_Done_Face(face);
            zips[archive].add(w[1], PngWriter::encode(sheet));
            drawn[w[1]] = sheet;
        } else if (w[0] == "scaled" && w.size() >= 2 && !archive.empty()) {
            int n = std::atoi(kv["scale"].c_str());
            auto src = drawn.find(kv["from"]);
            if (n < 1 || src == drawn.end()) {
                f.error(l.number, "scaled <name>.png from=<an earlier pixelfont> scale=<n>");
                ok = false;
                continue;
            }
            Canvas big(src->second.width() * n, src->second.height() * n);
            // Whole source pixels are repeated: with n = 3, columns 0 to 2 read source column 0.
            for (int y = 0; y < big.height(); ++y)
                for (int x = 0; x < big.width(); ++x) big.set(x, y, src->second.get(x / n, y / n));
            Rgba edge;
            if (kv.count("outline") && parseColor(kv["outline"], edge)) {
                // Cell by cell: a rim drawn across the whole sheet would spill a glyph's edge into
                // the next cell, which the game shows beside it (or alone, for a blank).
                const int cw = big.width() / 24, ch = big.height() / 6;
                for (int cy = 0; cy + ch <= big.height(); cy += ch)
                    for (int cx = 0; cx + cw <= big.width(); cx += cw) {
                        Canvas cell(cw, ch);
                        for (int y = 0; y < ch; ++y)
                            for (int x = 0; x < cw; ++x) cell.set(x, y, big.get(cx + x, cy + y));
                        cell.outline(edge);
                        big.blit(cell, cx, cy);
                    }
            }
            zips[archive].add(w[1], PngWriter::encode(big));
            // Keeping the result lets a later scaled line start from this one.
            drawn[w[1]] = big;
        } else if (w[0] == "truetype" && w.size() == 3) {
            std::string bytes;
            if (!readWholeFile(w[2], bytes)) {
                f.error(l.number, "cannot read " + w[2] + " (install fonts-dejavu-core)");
                ok = false;
                continue;
            }
            // The write stands before ok so that it still runs after an earlier line has failed.
            ok = _out.write(std::string(ttfFolder()) + "/" + w[1], bytes) && ok;
        } else {
            // A pixelfont or scaled line also ends here when no archive line came before it.
            f.error(l.number, "unknown or incomplete line \"" + w[0] + "\"");
            ok = false;
        }
    }
    FT_Done_FreeType(ft);
    for (auto& [name, zip] : zips) ok = writeArchive(_out, std::string(SheetCompiler::folder()) + "/" + name, zip) && ok;
    return ok && !f.failed();
}

} // namespace resbuild
