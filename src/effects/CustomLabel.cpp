// CustomLabel: pixel-font layout by glyph cells, or the TrueType label for the other languages.
#include "effects/CustomLabel.h"

#include "effects/PixelFontGlyphs.h"
#include "core/GameGlobals.h"
#include "core/LanguageCodes.h"
#include "core/ResourceArchives.h"

#include <algorithm>
#include <vector>

USING_NS_CC;

namespace {

const char* const kLabelFontArchive = "fonts.dat";
const char* const kDefaultFont = "font_pxart2.png";
// The map-title sheet; it and kWarmFont have cream letters, which the TrueType label copies.
const char* const kTitleFont = "font.png";
const char* const kWarmFont = "font_pxart1.png";
// The inverted exclamation mark has no cell: it is "!" drawn upside down.
const std::string kInvertedExclamation = "¡";
constexpr int kExclamationGlyph = 0;
const Size kDefaultBox(480.0f, 270.0f);

bool startsAt(const std::string& text, size_t i, const std::string& piece) {
    return text.compare(i, piece.size(), piece) == 0;
}

// A line break at text[i]: a newline, or a backslash and "n" as the text files write it. The
// length of the break in bytes, 0 when there is none.
size_t lineBreakAt(const std::string& text, size_t i) {
    if (text[i] == '\n') return 1;
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') return 2;
    return 0;
}

// The glyph number of the letter at text[i], or -1 when the font has none; `length` gets the
// letter's size in bytes. A one-byte letter is searched column by column; a longer one is the first
// entry of the table that begins here.
int glyphAt(const std::string& text, size_t i, size_t& length) {
    length = 1;
    const char byte = text[i];
    for (int column = 0; column < kPixelFontColumns; ++column)
        for (int row = 0; row < kPixelFontRows; ++row) {
            const std::string& entry = pixelFontGlyphs[static_cast<size_t>(row * kPixelFontColumns + column)];
            if (entry.size() == 1 && entry[0] == byte && byte != ' ') return row * kPixelFontColumns + column;
        }
    for (int glyph = 0; glyph < kPixelFontGlyphCount; ++glyph) {
        const std::string& entry = pixelFontGlyphs[static_cast<size_t>(glyph)];
        if (entry.size() > 1 && startsAt(text, i, entry)) {
            length = entry.size();
            return glyph;
        }
    }
    return -1;
}

} // namespace

CustomLabel* CustomLabel::create(std::string text, int hAlign) {
    return createWithFont(std::move(text), kDefaultFont, hAlign);
}

CustomLabel* CustomLabel::createBitmapOnly(std::string text, int hAlign) {
    return createWithFontBitmapOnly(std::move(text), kDefaultFont, hAlign);
}

CustomLabel* CustomLabel::createWithFont(std::string text, std::string font, int hAlign) {
    auto* label = new (std::nothrow) CustomLabel();
    if (label && label->initWithText(std::move(text), std::move(font), hAlign, false)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

CustomLabel* CustomLabel::createWithFontBitmapOnly(std::string text, std::string font, int hAlign) {
    auto* label = new (std::nothrow) CustomLabel();
    if (label && label->initWithText(std::move(text), std::move(font), hAlign, true)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool CustomLabel::initWithText(std::string text, std::string font, int hAlign, bool bitmapOnly) {
    if (!Sprite::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _hAlign = hAlign;
    _text = std::move(text);
    _bitmapOnly = bitmapOnly;
    _font = std::move(font);

    // Without its sheet the label keeps no cells and shows nothing in the pixel font.
    if (Texture2D* sheet = getTextureFromArchive(kLabelFontArchive, _font)) {
        const Size size = sheet->getContentSize();
        _cellSize = Size(size.width / kPixelFontColumns, size.height / kPixelFontRows);
    } else {
        CCLOG("CustomLabel: no font sheet %s in %s", _font.c_str(), kLabelFontArchive);
        _cellSize = Size::ZERO;
    }
    _lineHeight = _cellSize.height * 11.0f / 14.0f;
    _maxSize = kDefaultBox;
    _noWrap = false;
    updateLayout();
    return true;
}

void CustomLabel::setString(std::string text) {
    // The same text is laid out again only when the language has changed fonts since: after a
    // switch to a TrueType language and back, a label whose text reads alike in both is redrawn too.
    const bool trueType = !_bitmapOnly && languageIndex >= kFirstTrueTypeLanguage;
    if (text == _text && trueType == _trueTypeShown) return;
    _text = std::move(text);
    updateLayout();
}

void CustomLabel::setMaxSize(Size size) {
    _maxSize = size;
    updateLayout();
}

void CustomLabel::setNoWrap(bool noWrap) {
    _noWrap = noWrap;
    updateLayout();
}

void CustomLabel::updateLayout() {
    removeAllChildren();
    _trueTypeShown = !_bitmapOnly && languageIndex >= kFirstTrueTypeLanguage;
    if (_trueTypeShown)
        layoutTrueType();
    else
        layoutPixelFont();
}

void CustomLabel::layoutTrueType() {
    // A backslash and the character after it make one line break (the text files write breaks as a
    // backslash and "n").
    std::string text;
    text.reserve(_text.size());
    for (size_t i = 0; i < _text.size(); ++i) {
        if (_text[i] == '\\') {
            text += '\n';
            ++i;
        } else {
            text += _text[i];
        }
    }

    const TextHAlignment alignment = _hAlign == 1   ? TextHAlignment::CENTER
                                     : _hAlign == 2 ? TextHAlignment::RIGHT
                                                    : TextHAlignment::LEFT;
    const int lineWidth = static_cast<int>(_noWrap ? _maxSize.width * 4.0f : _maxSize.width);
    const TTFConfig config(FileUtils::getInstance()->fullPathForFilename(kTrueTypeFont).c_str(), 48,
                           GlyphCollection::DYNAMIC, nullptr, false, 0);
    Label* label = Label::createWithTTF(config, text, alignment, lineWidth);
    if (!label) {
        setContentSize(Size::ZERO);
        return;
    }
    // The glyphs are drawn large and shown small, so they stay sharp at the pixel font's size.
    const bool titleFont = _font == kTitleFont;
    label->setScale(titleFont ? 0.5f : 0.25f);
    if (titleFont || _font == kWarmFont) label->setTextColor(Color4B(255, 255, 188, 255));
    label->setAnchorPoint(Vec2::ZERO);
    addChild(label);

    const Size content(label->getContentSize().width * label->getScale(),
                       label->getContentSize().height * label->getScale());
    setContentSize(content);
    fitToBox(content);
    label->enableShadow(Color4B::BLACK, Size(2, -2), 0);
}

void CustomLabel::fitToBox(const Size& content) {
    if (!(content.width > 0.0f && content.height > 0.0f)) return;
    const float sx = _maxSize.width / content.width;
    const float sy = _maxSize.height / content.height;
    if (sx < 1.0f || sy < 1.0f) setScale(std::min(sx, sy));
}

void CustomLabel::layoutPixelFont() {
    const float cellWidth = _cellSize.width;
    const float cellHeight = _cellSize.height;
    std::string text = _text;

    // Measure: the glyph count of every line, breaking at the first space past the box width.
    std::vector<int> lineGlyphs;
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        if (size_t length = lineBreakAt(text, i)) {
            lineGlyphs.push_back(count);
            count = 0;
            i += length;
        } else if (text[i] == ' ') {
            if (static_cast<float>(count) * cellWidth > _maxSize.width && !_noWrap) {
                text[i] = '\n';
                lineGlyphs.push_back(count);
                count = 0;
            } else {
                ++count;
            }
            ++i;
        } else if (startsAt(text, i, kInvertedExclamation)) {
            ++count;
            i += kInvertedExclamation.size();
        } else {
            size_t length = 1;
            if (glyphAt(text, i, length) >= 0) ++count;
            i += length;
        }
    }
    lineGlyphs.push_back(count);

    // The widest line sets the width, so the fit test sees every line and centred lines share one
    // middle.
    const int widest = *std::max_element(lineGlyphs.begin(), lineGlyphs.end());
    const Size content(static_cast<float>(widest) * cellWidth,
                       static_cast<float>(lineGlyphs.size()) * _lineHeight);
    setContentSize(content);
    fitToBox(content);

    Texture2D* sheet = getTextureFromArchive(kLabelFontArchive, _font);
    if (!sheet || cellWidth <= 0.0f) return;
    sheet->setAliasTexParameters();

    // Draw: one sprite per glyph, centred in its cell.
    int column = 0;
    size_t line = 0;
    auto place = [&](int glyph, bool flipY) {
        const Rect cell(static_cast<float>(glyph % kPixelFontColumns) * cellWidth,
                        static_cast<float>(glyph / kPixelFontColumns) * cellHeight, cellWidth, cellHeight);
        Sprite* sprite = Sprite::createWithTexture(sheet, cell);
        if (!sprite) return;
        sprite->setFlippedY(flipY);
        float x = (static_cast<float>(column) + 0.5f) * cellWidth;
        if (_hAlign == 1) x += (content.width - static_cast<float>(lineGlyphs[line]) * cellWidth) / 2.0f;
        const float y = content.height - _lineHeight / 2.0f - static_cast<float>(line) * _lineHeight;
        sprite->setPosition(x, y);
        addChild(sprite);
        ++column;
    };
    for (size_t i = 0; i < text.size();) {
        if (size_t length = lineBreakAt(text, i)) {
            line = std::min(line + 1, lineGlyphs.size() - 1);
            column = 0;
            i += length;
        } else if (text[i] == ' ') {
            ++column;
            ++i;
        } else if (startsAt(text, i, kInvertedExclamation)) {
            place(kExclamationGlyph, true);
            i += kInvertedExclamation.size();
        } else {
            size_t length = 1;
            const int glyph = glyphAt(text, i, length);
            if (glyph >= 0) place(glyph, false);
            i += length;
        }
    }
}
