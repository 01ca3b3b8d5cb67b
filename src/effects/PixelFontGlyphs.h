// The glyph order of the pixel-font sheets: a grid of 24 columns and 6 rows of equal cells, cell
// (column c, row r) holding glyph r x 24 + c of this table. Each entry is one UTF-8 character;
// unused cells are blanks (" "), which never match a letter of a text (spaces are laid out apart).
#pragma once

#include <array>
#include <string>

constexpr int kPixelFontColumns = 24;
constexpr int kPixelFontRows = 6;
constexpr int kPixelFontGlyphCount = kPixelFontColumns * kPixelFontRows;

extern const std::array<std::string, kPixelFontGlyphCount> pixelFontGlyphs;
