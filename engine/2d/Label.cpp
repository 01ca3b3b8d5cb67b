// Label layout (UTF-8 text, newlines, wrapping at spaces) and its glyph quads.
#include "2d/Label.h"

#include "2d/FontAtlas.h"
#include "2d/FontAtlasCache.h"
#include "renderer/Renderer.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

// UTF-8 to code points; a malformed byte becomes U+FFFD so that bad text still lays out.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    // No sequence yields more code points than it has bytes, so this is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many continuation bytes follow, each adding six
        // bits. C3 A9 starts with cp 0x03 and extra 1, and ends as (0x03 << 6) | 0x29 = 0xE9.
        int extra = 0;
        char32_t cp = 0;
        if (byte < 0x80) {
            cp = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            cp = byte & 0x1F;
            extra = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            cp = byte & 0x0F;
            extra = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            cp = byte & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checked before the continuation bytes are read, so the loop below stays inside the text.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            // Cut short at the end of the text.
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips the lead byte alone, so a good character after a broken sequence survives: C3
            // 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// A glyph waiting for its final place, which depends on the widest line and the alignment.
struct LaidGlyph {
    char32_t character;
    float x; // pen position in the line
};

// The width is the pen position when the line was finished, so blanks at the end of a text line
// count, but not those dropped by wrapping.
struct Line {
    std::vector<LaidGlyph> glyphs;
    float width = 0.0f;
};

} // namespace

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment alignment,
                            int maxLineWidth) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initWithTTF(ttfConfig, text, alignment, maxLineWidth)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment) {
    TTFConfig config(fontFile.c_str(), static_cast<int>(fontSize));
    // Size and width are cut to whole numbers, so 12.9 becomes 12. The width serves as the
    // wrapping limit; the label's height comes from its line count.
    return createWithTTF(config, text, hAlignment, static_cast<int>(dimensions.width));
}

Label::~Label() {
    CC_SAFE_RELEASE(_atlas);
}

bool Label::initWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment alignment,
                        int maxLineWidth) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A missing font is logged by the cache; the label stays, empty, so callers need no special case.
    _atlas = FontAtlasCache::getFontAtlasTTF(ttfConfig.fontFilePath, ttfConfig.fontSize);
    CC_SAFE_RETAIN(_atlas);
    _text = text;
    _alignment = alignment;
    // Zero and negative limits both turn wrapping off.
    _maxLineWidth = maxLineWidth > 0 ? static_cast<unsigned int>(maxLineWidth) : 0u;
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    // Layout runs at once, so the content size, line count and letter rectangles match the new
    // text on return.
    updateContent();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    updateContent();
}

void Label::setMaxLineWidth(unsigned int width) {
    if (width == _maxLineWidth) return;
    _maxLineWidth = width;
    updateContent();
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int) {
    // Needs no new layout: draw queues the same letters a second time, moved and recoloured.
    _shadowEnabled = true;
    _shadowColor = shadowColor;
    _shadowOffset = offset;
}

float Label::getLineHeight() const {
    return _atlas ? _atlas->getLineHeight() : 0.0f;
}

Rect Label::getLetterRect(size_t index) const {
    // The index counts placed pictures, not characters: with a blank space glyph, the b of "a b"
    // has index 1.
    if (index >= _letters.size()) return Rect();
    const V2F_C4B_T2F_Quad& q = _letters[index].quad;
    return Rect(q.bl.x, q.bl.y, q.tr.x - q.bl.x, q.tr.y - q.bl.y);
}

// Works in two passes. The first splits the text into lines and records pen positions; the second,
// once the widest line is known, aligns the lines and builds quads in node space. Colours are left
// to draw, so changing them needs no layout. Whatever alters the text, alignment or line width
// must call this again.
void Label::updateContent() {
    _letters.clear();
    _lineCount = 0;
    if (!_atlas || _text.empty()) {
        setContentSize(Size::ZERO);
        return;
    }
    const std::u32string text = decodeUtf8(_text);
    const float maxWidth = static_cast<float>(_maxLineWidth);
    // Asking for an advance also renders a new character into the atlas.
    auto advance = [this](char32_t c) { return _atlas->getLetter(c).advance; };

    std::vector<Line> lines;
    Line line;
    float pen = 0.0f;
    auto finishLine = [&]() {
        line.width = pen;
        lines.push_back(std::move(line));
        line = Line();
        pen = 0.0f;
    };
    size_t i = 0;
    // Runs once more at i == text.size() to finish the last line. Text ending in a newline
    // therefore gets an empty line after it: "a\n" has two lines.
    while (i <= text.size()) {
        if (i == text.size() || text[i] == U'\n') {
            finishLine();
            ++i;
            continue;
        }
        // Blanks before the next word, then the word itself.
        float blanks = 0.0f;
        // Blanks only move the pen; no glyph is stored for them.
        while (i < text.size() && text[i] == U' ') {
            blanks += advance(U' ');
            ++i;
        }
        size_t end = i;
        float wordWidth = 0.0f;
        while (end < text.size() && text[end] != U' ' && text[end] != U'\n') {
            wordWidth += advance(text[end]);
            ++end;
        }
        // With a limit of 100, a pen at 60, blanks of 5 and a word of 40 reach 105, so the word
        // starts a new line at 0. A line without glyphs is not broken here, since that would leave
        // an empty line before a long word.
        if (maxWidth > 0.0f && !line.glyphs.empty() && end > i && pen + blanks + wordWidth > maxWidth) {
            // The word goes to a new line; the blanks where the line broke are dropped.
            finishLine();
        } else {
            pen += blanks;
        }
        // With a limit of 100, a word of five letters, each 50 wide, takes lines of two, two and
        // one. The test for pen > 0 lets a letter wider than the limit stand on a line of its own
        // instead of leaving an empty one first.
        for (; i < end; ++i) {
            const float w = advance(text[i]);
            // A word wider than a whole line breaks between letters.
            if (maxWidth > 0.0f && pen > 0.0f && pen + w > maxWidth && wordWidth > maxWidth) finishLine();
            line.glyphs.push_back({text[i], pen});
            pen += w;
        }
    }

    float width = 0.0f;
    for (const Line& l : lines)
        width = std::max(width, l.width);
    width = std::ceil(width);
    const float lineHeight = _atlas->getLineHeight();
    const float height = lineHeight * static_cast<float>(lines.size());
    _lineCount = static_cast<int>(lines.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float offset = 0.0f;
        // Offsets are whole pixels, which keeps glyph pictures on the texel grid. In a label 101
        // wide, a line of 60.4 starts at 20 when centred and at 40 when aligned right.
        if (_alignment == TextHAlignment::CENTER) offset = std::floor((width - l.width) / 2.0f);
        if (_alignment == TextHAlignment::RIGHT) offset = width - std::ceil(l.width);
        // Lines go down from the top while y grows upwards. Two lines of height 20 with an
        // ascender of 16 have baselines at 24 and 4.
        const float baseline = height - static_cast<float>(n) * lineHeight - _atlas->getAscender();
        for (const LaidGlyph& g : l.glyphs) {
            const FontAtlas::Letter& letter = _atlas->getLetter(g.character);
            // Characters without a picture need no quad; their advance is already in the pen
            // positions.
            if (letter.width == 0 || letter.height == 0) continue;
            const float x1 = offset + std::round(g.x) + static_cast<float>(letter.left);
            const float y2 = baseline + static_cast<float>(letter.top);
            const float x2 = x1 + static_cast<float>(letter.width),
                        y1 = y2 - static_cast<float>(letter.height);
            PlacedLetter placed;
            placed.page = letter.page;
            V2F_C4B_T2F_Quad& q = placed.quad;
            // Atlas rows run downwards, so v1, the picture's bottom, belongs to the lower edge y1.
            q.bl = {x1, y1, Color4B(), letter.u0, letter.v1};
            q.br = {x2, y1, Color4B(), letter.u1, letter.v1};
            q.tl = {x1, y2, Color4B(), letter.u0, letter.v0};
            q.tr = {x2, y2, Color4B(), letter.u1, letter.v0};
            _letters.push_back(placed);
        }
    }
    setContentSize(Size(width, height));
}

void Label::draw(Renderer* renderer, const Mat4& t, uint32_t) {
    if (!renderer || !_atlas || _letters.empty()) return;
    const unsigned opacity = _displayedOpacity;
    auto premultiplied = [opacity](unsigned r, unsigned g, unsigned b, unsigned a) {
        // Opacity scales the alpha first, then alpha scales each channel: with a 255 and opacity
        // 128, alpha is 128 and a channel of 200 becomes 100.
        const unsigned alpha = a * opacity / 255;
        return Color4B(static_cast<GLubyte>(r * alpha / 255), static_cast<GLubyte>(g * alpha / 255),
                       static_cast<GLubyte>(b * alpha / 255), static_cast<GLubyte>(alpha));
    };
    const Color4B text =
        premultiplied(_textColor.r * _displayedColor.r / 255, _textColor.g * _displayedColor.g / 255,
                      _textColor.b * _displayedColor.b / 255, _textColor.a);
    // The shadow fades with the node's opacity but does not take its colour.
    const Color4B shadow = premultiplied(_shadowColor.r, _shadowColor.g, _shadowColor.b, _shadowColor.a);
    std::vector<V2F_C4B_T2F_Quad> quads;
    auto queue = [&](const Color4B& color, float dx, float dy) {
        // Each addQuads call takes a single texture, so letters are gathered page by page. The
        // atlas is shared, and pages holding none of this label's letters are passed over.
        for (int page = 0; page < _atlas->getPageCount(); ++page) {
            quads.clear();
            for (const PlacedLetter& letter : _letters) {
                if (letter.page != page) continue;
                // A copy, so the stored quad stays in node space for the next frame.
                V2F_C4B_T2F_Quad q = letter.quad;
                for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                    const float x = v->x, y = v->y;
                    v->x = t.m[0] * x + t.m[4] * y + t.m[12] + dx;
                    v->y = t.m[1] * x + t.m[5] * y + t.m[13] + dy;
                    v->color = color;
                }
                quads.push_back(q);
            }
            if (!quads.empty())
                renderer->addQuads(_atlas->getTexture(page), _blendFunc, quads.data(), quads.size(),
                                   _glProgramState);
        }
    };
    // The shadow's offset is in design pixels, so a scaled-down label keeps a visible shadow.
    if (_shadowEnabled) queue(shadow, _shadowOffset.width, _shadowOffset.height);
    // Queued after the shadow so that the text lies on top.
    queue(text, 0.0f, 0.0f);
}

} // namespace cocos2d
