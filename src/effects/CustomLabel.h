// The game's text node. In the languages the pixel font covers it lays the text out itself, one
// sprite per glyph cell of a font sheet from "fonts.dat", with its own line breaking and centring;
// in the others it holds an engine TrueType label ("arialuni.ttf") instead. Fading or tinting the
// label fades or tints its glyphs.
#pragma once

#include "cocos2d.h"

#include <string>

class CustomLabel final : public cocos2d::Sprite {
public:
    // The TrueType font of the languages the pixel font does not cover: a free font with the wide
    // scripts, installed under this one name.
    static constexpr const char* kTrueTypeFont = "arialuni.ttf";

    // hAlign 1 centres every line; any other value starts lines at the left.
    static CustomLabel* create(std::string text, int hAlign);
    // Always the pixel font, whatever the language.
    static CustomLabel* createBitmapOnly(std::string text, int hAlign);
    static CustomLabel* createWithFont(std::string text, std::string font, int hAlign);
    static CustomLabel* createWithFontBitmapOnly(std::string text, std::string font, int hAlign);

    virtual bool initWithText(std::string text, std::string font, int hAlign, bool bitmapOnly);

    // An equal text changes nothing; another one is laid out again.
    void setString(std::string text);
    std::string getString() const { return _text; }
    // The box the text must fit: lines break at the first space past its width, and a text larger
    // than the box scales the label down (a label never scales itself up again).
    void setMaxSize(cocos2d::Size size);
    // True keeps each line whole (no breaking at spaces).
    void setNoWrap(bool noWrap);
    void updateLayout();

    const cocos2d::Size& getCellSize() const { return _cellSize; }
    float getLineHeight() const { return _lineHeight; }

private:
    CustomLabel() = default;
    void layoutTrueType();
    void layoutPixelFont();
    // Scales the label down when its content passes the box; never up.
    void fitToBox(const cocos2d::Size& content);

    int _hAlign = 0;
    std::string _text;
    std::string _font;
    cocos2d::Size _cellSize;
    float _lineHeight = 0.0f;
    cocos2d::Size _maxSize;
    bool _noWrap = false;
    bool _bitmapOnly = false;
    // Whether the children are the TrueType label (else pixel-font glyphs), as the last layout chose.
    bool _trueTypeShown = false;
};
