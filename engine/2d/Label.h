// Text drawn from a TrueType font: glyphs rendered on demand into a shared atlas, laid out in
// lines that wrap at spaces once they would pass the maximum line width.
//
// The content size is the size of the laid-out text in the font's pixels (the widest line by the
// number of lines times the line height), before the node's scale. Lines are aligned inside the
// widest line. A font that cannot be read leaves the label empty (size zero, nothing drawn); its
// file name is logged.
#pragma once

#include "2d/Node.h"
#include "base/Types.h"
#include "renderer/Quad.h"

#include <string>
#include <vector>

namespace cocos2d {

class FontAtlas;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };
enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

struct TTFConfig {
    std::string fontFilePath;
    int fontSize;
    // Every collection draws its glyphs on demand; distance fields and outlines are not offered.
    GlyphCollection glyphs;
    const char* customGlyphs;
    bool distanceFieldEnabled;
    int outlineSize;

    TTFConfig(const char* filePath = "", int size = 12,
              GlyphCollection glyphCollection = GlyphCollection::DYNAMIC,
              const char* customGlyphCollection = nullptr, bool useDistanceField = false, int outline = 0)
        : fontFilePath(filePath), fontSize(size), glyphs(glyphCollection),
          customGlyphs(customGlyphCollection), distanceFieldEnabled(useDistanceField), outlineSize(outline) {}
};

class Label : public Node {
public:
    // maxLineWidth 0: lines break only at newlines.
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // The dimensions' width is the maximum line width.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    bool initWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment alignment,
                     int maxLineWidth);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getTextAlignment() const { return _alignment; }
    void setMaxLineWidth(unsigned int width);
    unsigned int getMaxLineWidth() const { return _maxLineWidth; }
    // The colour of the glyphs, multiplied with the node's colour and opacity.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    // A copy of the text behind it, moved by offset in design pixels (whatever the label's scale). The blur
    // is not offered.
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void disableShadow() { _shadowEnabled = false; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    int getStringNumLines() const { return _lineCount; }
    float getLineHeight() const;
    // The glyph pictures (not blanks) laid out, in node space.
    size_t getLetterCount() const { return _letters.size(); }
    Rect getLetterRect(size_t index) const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Label() = default;
    void updateContent();

    struct PlacedLetter {
        V2F_C4B_T2F_Quad quad; // node space; colours filled at draw time
        int page = 0;
    };

    FontAtlas* _atlas = nullptr;
    std::string _text;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    unsigned int _maxLineWidth = 0;
    Color4B _textColor = Color4B::WHITE;
    bool _shadowEnabled = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<PlacedLetter> _letters;
    int _lineCount = 0;
};

} // namespace cocos2d
