// One TrueType face at one pixel size, with the glyphs drawn so far packed into atlas pages.
//
// Glyphs are rendered by FreeType the first time a label asks for them. Each page is a 512 x 512
// texture of white pixels whose alpha is the glyph coverage; a page that received glyphs since it
// was last drawn is uploaded again. Sizes and glyph metrics work without a window.
#pragma once

#include "base/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace cocos2d {

class Texture2D;

class FontAtlas : public Ref {
public:
    // One glyph: its advance and where its picture sits around the pen, in pixels.
    struct Letter {
        float advance = 0.0f;
        int left = 0;  // from the pen to the picture's left edge
        int top = 0;   // from the baseline up to the picture's top edge
        int width = 0; // picture size; 0 for blanks
        int height = 0;
        int page = 0;
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f; // v0 is the picture's top
    };

    // Null (the file name logged) when the file is missing or not a font FreeType can read.
    static FontAtlas* create(const std::string& fontFile, int fontSize);
    ~FontAtlas() override;

    // The glyph of a character, drawn into a page now if it is new; a character the font lacks
    // gets the font's missing-glyph picture.
    const Letter& getLetter(char32_t character);
    float getLineHeight() const { return _lineHeight; }
    float getAscender() const { return _ascender; }
    int getFontSize() const { return _fontSize; }
    // The page's texture, with every glyph drawn so far.
    Texture2D* getTexture(int page);
    int getPageCount() const { return static_cast<int>(_pages.size()); }

private:
    static const int kPageSize = 512;

    struct Page {
        std::vector<unsigned char> pixels; // RGBA, straight alpha
        Texture2D* texture = nullptr;
        bool dirty = true;
    };

    FontAtlas() = default;
    bool init(const std::string& fontFile, int fontSize);
    bool place(int width, int height, int* x, int* y);

    void* _face = nullptr; // FT_Face, kept opaque so that users need no FreeType headers
    int _fontSize = 0;
    float _lineHeight = 0.0f;
    float _ascender = 0.0f;
    std::map<char32_t, Letter> _letters;
    std::vector<Page> _pages;
    // Shelf packing on the last page.
    int _penX = 0, _penY = 0, _shelfHeight = 0;
};

} // namespace cocos2d
