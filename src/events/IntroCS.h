// The story on the television at the start of a new game: the 8-bit title opening up, then a long
// column of texts and pictures between friezes scrolling up, drawn off-screen and shown through the
// CRT program, with retro music and a blinking invitation to skip.
//
// While it runs the screen works at 30 frames a second in its own design resolution; the game's
// settings come back when it finishes or however else it leaves the scene.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class CustomLabel;

class IntroCS : public cocos2d::Layer {
public:
    // The grid of the intro's pixel font: 24 columns of 6 rows of 9 x 14 px cells.
    static constexpr int kColumns = 24;
    static constexpr int kRows = 6;
    static constexpr float kGlyphWidth = 9.0f;
    static constexpr float kGlyphHeight = 14.0f;
    // The times of the story, in seconds from its creation.
    static constexpr float kSkipFrom = 6.0f;
    static constexpr float kSkipUntil = 165.0f;
    static constexpr float kScrollDelay = 8.0f;
    static constexpr float kScrollTime = 163.0f;
    static constexpr float kLifetime = 171.0f;

    // One glyph placed by the pixel-font layout.
    struct Glyph {
        int cell;     // row x 24 + column of the glyph grid
        int column;   // text column
        int line;     // text line
        bool flipped; // drawn upside down
        bool operator==(const Glyph& o) const {
            return cell == o.cell && column == o.column && line == o.line && flipped == o.flipped;
        }
    };
    static const char* const introGlyphTable[kRows][kColumns];
    // Where each glyph of `text` goes in the pixel font, with its line breaking.
    static std::vector<Glyph> layoutPixelText(const std::string& text);
    // The TrueType text: every backslash is a line break that swallows the character after it.
    static std::string trueTypeText(const std::string& text);

    static IntroCS* create();
    ~IntroCS() override;

    bool init() override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;
    void onExit() override;

    void setSkippable(bool value);
    // Ends the story: no children left, the game's screen settings back, off its parent.
    void finish();

    cocos2d::RenderTexture* renderTexture = nullptr; // one reference held
    bool skippable = false;
    CustomLabel* skipLabel = nullptr; // one reference held; drawn by visit, not a child

private:
    IntroCS() = default;
    cocos2d::Sprite* createIntroText(const std::string& text);
    float introTextBottom(cocos2d::Sprite* block) const;
    // The texts and pictures down the column, its friezes, and the scroll of all three containers.
    void buildColumn(cocos2d::Sprite* title, cocos2d::Sprite* scroller, cocos2d::Sprite* texts);
    void buildRenderTexture();
    // Puts the frame interval and design resolution back as they were before the story.
    void restoreScreen();

    double savedInterval = 1.0 / 60;
    cocos2d::Size savedDesignSize = cocos2d::Size(480, 270);
    int savedPolicy = 0;
    bool screenChanged = false;
};
