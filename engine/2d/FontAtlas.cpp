// FreeType glyph rendering and shelf packing into atlas pages.
#include "2d/FontAtlas.h"

#include "base/Macros.h"
#include "renderer/Texture2D.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

// One library for the whole process, made on first use.
FT_Library library() {
    static FT_Library lib = nullptr;
    // Kept apart from lib so that a failed start is tried and logged once; later calls get null,
    // and init then fails.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) {
            CCLOG("FontAtlas: FreeType cannot start");
            lib = nullptr;
        }
    }
    return lib;
}

const int kPadding = 1; // keeps linear filtering from bleeding a neighbour in

} // namespace

FontAtlas* FontAtlas::create(const std::string& fontFile, int fontSize) {
    auto* atlas = new (std::nothrow) FontAtlas();
    if (atlas && atlas->init(fontFile, fontSize)) {
        atlas->autorelease();
        return atlas;
    }
    delete atlas;
    return nullptr;
}

FontAtlas::~FontAtlas() {
    for (Page& page : _pages)
        CC_SAFE_RELEASE(page.texture);
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
}

bool FontAtlas::init(const std::string& fontFile, int fontSize) {
    FT_Library lib = library();
    if (!lib || fontFile.empty() || fontSize <= 0) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
        CCLOG("FontAtlas: %s is not a readable font", fontFile.c_str());
        return false;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(fontSize)) != 0) {
        CCLOG("FontAtlas: %s has no size %d", fontFile.c_str(), fontSize);
        // _face is not set yet, so the destructor would not free this face.
        FT_Done_Face(face);
        return false;
    }
    // Makes FT_Load_Char read its argument as a Unicode code point, which is what getLetter
    // passes.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    _face = face;
    _fontSize = fontSize;
    // FreeType gives these metrics in 1/64 pixel: a height of 1190 is 18.59 pixels and rounds up
    // to 19.
    _lineHeight = std::ceil(static_cast<float>(face->size->metrics.height) / 64.0f);
    _ascender = std::ceil(static_cast<float>(face->size->metrics.ascender) / 64.0f);
    return true;
}

// Reserves a padded cell on the last page and returns the pixel inside its padding. Cells run left
// to right on a shelf as high as its tallest cell, and earlier pages are not revisited. On a new
// page a 20 x 30 glyph lands at (1, 1), moves the pen to 22 and makes the shelf 32 high, so the
// next one starts at x 23. False means the glyph exceeds a whole page.
bool FontAtlas::place(int width, int height, int* x, int* y) {
    if (width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize) return false;
    // Next shelf when the glyph does not fit beside the last one.
    if (!_pages.empty() && _penX + width + 2 * kPadding > kPageSize) {
        _penY += _shelfHeight;
        _penX = 0;
        _shelfHeight = 0;
    }
    // A new page when the glyph would reach below the page, on a new shelf or on the current one
    // (a glyph taller than every one before it).
    if (_pages.empty() || _penY + height + 2 * kPadding > kPageSize) {
        Page page;
        page.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        // Empty texels are white with zero alpha, so filtering at a glyph's edge fades the
        // coverage without darkening the colour.
        for (size_t i = 0; i < page.pixels.size(); i += 4)
            page.pixels[i] = page.pixels[i + 1] = page.pixels[i + 2] = 255;
        _pages.push_back(std::move(page));
        _penX = _penY = _shelfHeight = 0;
    }
    *x = _penX + kPadding;
    *y = _penY + kPadding;
    _penX += width + 2 * kPadding;
    _shelfHeight = std::max(_shelfHeight, height + 2 * kPadding);
    return true;
}

const FontAtlas::Letter& FontAtlas::getLetter(char32_t character) {
    auto found = _letters.find(character);
    if (found != _letters.end()) return found->second;
    // The entry exists before anything is rendered, so a character that fails to load or has no
    // picture keeps its zero size and is not tried again. A std::map does not move its entries, so
    // references returned earlier stay valid as letters are added.
    Letter& letter = _letters[character];
    auto face = static_cast<FT_Face>(_face);
    if (FT_Load_Char(face, character, FT_LOAD_RENDER) != 0) return letter;
    const FT_GlyphSlot slot = face->glyph;
    // Set before the early returns below, so a blank still moves the pen.
    letter.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    if (width == 0 || height == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return letter;
    int x = 0, y = 0;
    if (!place(width, height, &x, &y)) return letter;
    // Taken after place, which may add a page and so move the elements of _pages; the new glyph is
    // on the last one.
    Page& page = _pages.back();
    for (int row = 0; row < height; ++row) {
        // Rows lie pitch bytes apart, which can be more than the width. The copy writes the alpha
        // byte alone and leaves the colour white.
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < width; ++col)
            page.pixels[(static_cast<size_t>(y + row) * kPageSize + static_cast<size_t>(x + col)) * 4 + 3] =
                src[col];
    }
    // The upload waits for getTexture, so many new letters can share one.
    page.dirty = true;
    letter.left = slot->bitmap_left;
    letter.top = slot->bitmap_top;
    letter.width = width;
    letter.height = height;
    letter.page = static_cast<int>(_pages.size()) - 1;
    // Texture coordinates are fractions of the page: x 128 of 512 gives 0.25.
    letter.u0 = static_cast<float>(x) / kPageSize;
    letter.v0 = static_cast<float>(y) / kPageSize;
    letter.u1 = static_cast<float>(x + width) / kPageSize;
    letter.v1 = static_cast<float>(y + height) / kPageSize;
    return letter;
}

Texture2D* FontAtlas::getTexture(int index) {
    if (index < 0 || index >= static_cast<int>(_pages.size())) return nullptr;
    Page& page = _pages[static_cast<size_t>(index)];
    if (!page.texture) {
        page.texture = new Texture2D();
        // Labels are drawn scaled down from large glyphs: linear filtering keeps them smooth.
        page.texture->setAntiAliasTexParameters();
    }
    // The whole page goes into the same Texture2D object, so pointers handed out before still show
    // the page with its new glyphs.
    if (page.dirty) {
        page.texture->initWithData(page.pixels.data(), kPageSize, kPageSize);
        page.dirty = false;
    }
    return page.texture;
}

} // namespace cocos2d
