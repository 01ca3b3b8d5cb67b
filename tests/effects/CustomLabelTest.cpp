// CustomLabel on the built font sheets: glyph counts, line breaks, sizes, alignment, letters the font
// lacks, relayout rules; the sheets against the glyph table; texts of the current language.
#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "effects/PixelFontGlyphs.h"
#include "core/GameGlobals.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Turns short texts into labels and reads back the children, their positions, the content size and
// the scale. With the pixel font, a label holds one sprite per visible glyph; with the TrueType
// font, it holds a single text child. The global language index decides between the two and also
// selects the text file, so the fixture resets it around each test together with the engine
// singletons. Two tests look beyond layout: one compares the sheets' pixels with the glyph table,
// the other reads texts from the language files.
USING_NS_CC;

namespace {

// font_pxart2.png: 216 x 84, so cells of 9 x 14 and lines 11 apart.
constexpr float kCellW = 9.0f;
// Cells are 3 taller than the line step, so sprites on neighbouring lines overlap. Content height
// counts line steps: two lines measure 22, not 28.
constexpr float kCellH = 14.0f;
constexpr float kLine = 11.0f;

class CustomLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // Destroying the singleton drops search settings left by an earlier test; the folders set
        // next let archives and text files be found by bare name.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchResolutionsOrder(
            {"Resources/Game", "Resources/Textes", "Resources/fonts"});
        languageIndex = 0;
    }
    void TearDown() override {
        // The index is global to the process, so a value left here would change the font and texts
        // of later tests.
        languageIndex = 0;
        Director::getInstance()->reset();
        FileUtils::destroyInstance();
    }

    // Keeps the child order, which the tests use as the glyph index. The cast is unchecked, so
    // call it only on labels built from glyph sprites, not on TrueType ones.
    static std::vector<Sprite*> glyphs(Node* label) {
        std::vector<Sprite*> out;
        for (Node* child : label->getChildren())
            out.push_back(static_cast<Sprite*>(child));
        return out;
    }
};

TEST_F(CustomLabelTest, LaysOutGlyphCellsLineByLine) {
    struct Case {
        const char* name;
        std::string text;
        // 0 starts lines at the left, 1 centres them. In "abc\na" the widest line is 27 and the
        // last one 9, so centring shifts it by (27 - 9) / 2 = 9 and its glyph centre moves from
        // 4.5 to 13.5.
        int hAlign;
        // Counts sprites, not cells: a space takes a cell but no sprite. In "Hello World" the "W"
        // is glyph 5 but stands in cell 6, centred at 6.5 x 9 = 58.5.
        size_t glyphs;
        // Height is the line count times 11 and y grows upward, so the first of two lines is
        // centred at 22 - 5.5 = 16.5. Empty text still has the height of one line.
        float width, height;
        // centres of some glyphs: index, x, y
        std::vector<std::tuple<size_t, float, float>> centres;
    } cases[] = {
        {"two words, centred: the space takes a cell",
         "Hello World",
         1,
         10,
         11 * kCellW,
         kLine,
         {{0, 4.5f, 5.5f}, {5, 6.5f * kCellW, 5.5f}, {9, 10.5f * kCellW, 5.5f}}},
        {"backslash-n as the text files write it",
         "A\\nB",
         0,
         2,
         kCellW,
         2 * kLine,
         {{0, 4.5f, 16.5f}, {1, 4.5f, 5.5f}}},
        {"a newline character", "A\nB", 0, 2, kCellW, 2 * kLine, {{1, 4.5f, 5.5f}}},
        {"two-byte letters are one cell each", "¿Qué?", 0, 5, 5 * kCellW, kLine, {{4, 4.5f * kCellW, 5.5f}}},
        {"letters without a glyph leave no gap",
         "a:b@c",
         0,
         3,
         3 * kCellW,
         kLine,
         {{1, 1.5f * kCellW, 5.5f}, {2, 2.5f * kCellW, 5.5f}}},
        {"a lone backslash draws nothing", "a\\b", 0, 2, 2 * kCellW, kLine, {{1, 1.5f * kCellW, 5.5f}}},
        {"centred lines share the middle of the widest",
         "abc\\na",
         1,
         4,
         3 * kCellW,
         2 * kLine,
         {{0, 4.5f, 16.5f}, {3, 13.5f, 5.5f}}},
        {"left lines start at the left", "abc\\na", 0, 4, 3 * kCellW, 2 * kLine, {{3, 4.5f, 5.5f}}},
        {"the widest line sets the width even when it comes first",
         "abcdef\\nab",
         0,
         8,
         6 * kCellW,
         2 * kLine,
         {}},
        {"empty text", "", 0, 0, 0, kLine, {}},
    };
    for (const Case& c : cases) {
        CustomLabel* label = CustomLabel::create(c.text, c.hAlign);
        ASSERT_NE(label, nullptr) << c.name;
        const std::vector<Sprite*> sprites = glyphs(label);
        EXPECT_EQ(sprites.size(), c.glyphs) << c.name;
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width) << c.name;
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.height) << c.name;
        EXPECT_FLOAT_EQ(label->getScale(), 1.0f) << c.name;
        for (const auto& [index, x, y] : c.centres) {
            // A failed ASSERT leaves the test, so a short glyph list is not read past its end.
            ASSERT_LT(index, sprites.size()) << c.name;
            EXPECT_FLOAT_EQ(sprites[index]->getPositionX(), x) << c.name << " glyph " << index;
            EXPECT_FLOAT_EQ(sprites[index]->getPositionY(), y) << c.name << " glyph " << index;
        }
    }
}

TEST_F(CustomLabelTest, EachGlyphShowsItsCellAndTheInvertedMarkIsAFlippedExclamation) {
    CustomLabel* label = CustomLabel::create("¡A?é9", 0);
    const std::vector<Sprite*> sprites = glyphs(label);
    ASSERT_EQ(sprites.size(), 5u);
    // Glyph numbers run along rows of 24 cells: column is number % 24, row is number / 24. For
    // "?", 81 = 3 x 24 + 9, so its cell starts at x 81, y 42.
    const Rect expected[] = {Rect(0, 0, kCellW, kCellH),                     // "!" (glyph 0), upside down
                             Rect(5 * kCellW, 1 * kCellH, kCellW, kCellH),   // "A" (29)
                             Rect(9 * kCellW, 3 * kCellH, kCellW, kCellH),   // "?" (81)
                             Rect(5 * kCellW, 5 * kCellH, kCellW, kCellH),   // "é" (125)
                             Rect(23 * kCellW, 0 * kCellH, kCellW, kCellH)}; // "9" (23)
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(sprites[i]->getTextureRect().equals(expected[i])) << i;
        EXPECT_EQ(sprites[i]->isFlippedY(), i == 0) << i;
    }
    // The sheet is drawn with nearest filtering, from the texture cache.
    EXPECT_EQ(sprites[0]->getTexture(),
              Director::getInstance()->getTextureCache()->getTextureForKey("font_pxart2.png"));
    EXPECT_EQ(label->getCellSize().width, kCellW);
    EXPECT_EQ(label->getLineHeight(), kLine);

    // font.png: cells twice as large.
    CustomLabel* large = CustomLabel::createWithFontBitmapOnly("Ab", "font.png", 0);
    EXPECT_FLOAT_EQ(large->getContentSize().width, 36.0f);
    EXPECT_FLOAT_EQ(large->getContentSize().height, 22.0f);
}

TEST_F(CustomLabelTest, BreaksAtTheFirstSpacePastTheBoxAndShrinksToFit) {
    CustomLabel* label = CustomLabel::create("aaaaaa bb cc", 0);
    EXPECT_FLOAT_EQ(label->getContentSize().height, kLine);
    // Box of five cells: "aaaaaa" is already wider at the first space, so the line breaks there;
    // "bb cc" is five cells and stays whole.
    label->setMaxSize(Size(5 * kCellW, 270));
    EXPECT_EQ(glyphs(label).size(), 10u);
    // Content size is measured before scaling: the longest line is 54 wide against a box of 45,
    // and the fit shows only in the scale, 45 / 54.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 6 * kCellW);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * kLine);
    EXPECT_FLOAT_EQ(glyphs(label)[6]->getPositionY(), 5.5f) << "b starts the second line";
    EXPECT_FLOAT_EQ(glyphs(label)[6]->getPositionX(), 4.5f);
    EXPECT_FLOAT_EQ(label->getScale(), 5.0f / 6.0f) << "the overrun word scales the label down";

    // Without wrapping the text stays on one line and scales down further.
    label->setNoWrap(true);
    // setNoWrap() lays the text out again at once. Twelve cells, spaces included, are 108 wide,
    // hence a scale of 45 / 108.
    EXPECT_FLOAT_EQ(label->getContentSize().height, kLine);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 12 * kCellW);
    EXPECT_FLOAT_EQ(label->getScale(), 5.0f / 12.0f);

    // A shorter text keeps the scale it was given.
    label->setString("a");
    // One cell of 9 would fit the box of 45 at full size, yet the scale does not go back up: a
    // label reused for a shorter text stays shrunk.
    EXPECT_FLOAT_EQ(label->getScale(), 5.0f / 12.0f);

    // Too many lines for the box height scale it down too.
    CustomLabel* tall = CustomLabel::create("a\\na\\na\\na", 0);
    // Four lines are 44 high against 22, which gives 0.5; the width of 9 is far inside 480 and
    // plays no part.
    tall->setMaxSize(Size(480, 22));
    EXPECT_FLOAT_EQ(tall->getScale(), 0.5f);
}

TEST_F(CustomLabelTest, SameTextKeepsItsGlyphsAndOpacityReachesThem) {
    CustomLabel* label = CustomLabel::create("Ok", 1);
    Node* first = label->getChildren().at(0);
    label->setString("Ok");
    EXPECT_EQ(label->getChildren().at(0), first);
    EXPECT_EQ(label->getString(), "Ok");
    label->setString("Back");
    EXPECT_EQ(label->getChildrenCount(), 4);
    EXPECT_EQ(label->getString(), "Back");

    // Both values are set on the label alone and must cascade. The glyphs keep their own full
    // opacity and white, so what they display equals the label's values.
    label->setOpacity(100);
    label->setColor(Color3B(255, 0, 0));
    for (Node* child : label->getChildren()) {
        EXPECT_EQ(child->getDisplayedOpacity(), 100);
        EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    }
}

TEST_F(CustomLabelTest, LanguagesFromElevenOnUseTheTrueTypeFontUnlessBitmapOnly) {
    languageIndex = 10;
    EXPECT_EQ(glyphs(CustomLabel::create("A\\nB", 0)).size(), 2u) << "FI still has the pixel font";

    languageIndex = 13;
    CustomLabel* label = CustomLabel::create("A\\nB", 0);
    // The whole text goes into one child, line break included, where the pixel font makes a sprite
    // for each letter.
    ASSERT_EQ(label->getChildrenCount(), 1);
    auto* ttf = dynamic_cast<Label*>(label->getChildren().at(0));
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getString(), "A\nB");
    EXPECT_EQ(ttf->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(ttf->getScale(), 0.25f);
    EXPECT_EQ(ttf->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(ttf->getTextAlignment(), TextHAlignment::LEFT);
    // The limit is in the child's own units: 480 at scale 0.25 spans 120 in the label.
    EXPECT_EQ(ttf->getMaxLineWidth(), 480u);
    EXPECT_EQ(ttf->getTextColor(), Color4B::WHITE);
    EXPECT_GT(ttf->getContentSize().height, 0.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().width, ttf->getContentSize().width * 0.25f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, ttf->getContentSize().height * 0.25f);

    // The title sheet: twice as large, cream letters; wrapping off widens the line fourfold.
    CustomLabel* title = CustomLabel::createWithFont("Bosquet", "font.png", 1);
    auto* titleTtf = dynamic_cast<Label*>(title->getChildren().at(0));
    ASSERT_NE(titleTtf, nullptr);
    EXPECT_FLOAT_EQ(titleTtf->getScale(), 0.5f);
    EXPECT_EQ(titleTtf->getTextColor(), Color4B(255, 255, 188, 255));
    EXPECT_EQ(titleTtf->getTextAlignment(), TextHAlignment::CENTER);
    title->setNoWrap(true);
    // The child is fetched again instead of reusing titleTtf, because a new layout may have
    // replaced it.
    EXPECT_EQ(dynamic_cast<Label*>(title->getChildren().at(0))->getMaxLineWidth(), 1920u);

    // Too large for its box: the label scales itself down.
    title->setMaxSize(Size(title->getContentSize().width / 2, 270));
    EXPECT_LT(title->getScale(), 1.0f);

    // Bitmap-only labels keep their glyph sprites in every language.
    EXPECT_EQ(glyphs(CustomLabel::createBitmapOnly("A\\nB", 0)).size(), 2u);
    EXPECT_EQ(glyphs(CustomLabel::createWithFontBitmapOnly("Boss", "font.png", 1)).size(), 4u);
}

TEST_F(CustomLabelTest, AMissingSheetGivesAnEmptyLabel) {
    CustomLabel* label = CustomLabel::createWithFont("Hello", "no_such_font.png", 0);
    // A sheet that cannot be found still yields a label object, not null; it just has no glyphs.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getChildrenCount(), 0);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0.0f);
}

TEST_F(CustomLabelTest, FontSheetsDrawEveryGlyphOfTheTableAndNothingElse) {
    const std::string archive = FileUtils::getInstance()->fullPathForFilename("fonts.dat");
    ASSERT_NE(archive, "");
    for (const char* sheet : {"font_pxart2.png", "font_pxart1.png", "font.png"}) {
        ssize_t size = 0;
        unsigned char* bytes = FileUtils::getInstance()->getFileDataFromZip(archive, sheet, &size);
        ASSERT_NE(bytes, nullptr) << sheet;
        Image image;
        const bool decoded = image.initWithImageData(bytes, size);
        // The caller owns the unzipped buffer, which comes from malloc, hence free(). It is
        // released before the assertion, since a failure there would leave the test and leak it.
        std::free(bytes);
        ASSERT_TRUE(decoded) << sheet;
        const int cellW = image.getWidth() / kPixelFontColumns;
        const int cellH = image.getHeight() / kPixelFontRows;
        for (int glyph = 0; glyph < kPixelFontGlyphCount; ++glyph) {
            // Counts pixels with alpha above 0. The index steps four bytes a pixel and reads the
            // fourth, so it relies on the sheet being decoded to RGBA.
            int ink = 0;
            // The operators run left to right: the column is found first, then multiplied by the
            // cell width. In font_pxart2.png glyph 29 starts at x 45, y 14.
            const int x0 = glyph % kPixelFontColumns * cellW;
            const int y0 = glyph / kPixelFontColumns * cellH;
            for (int y = y0; y < y0 + cellH; ++y)
                for (int x = x0; x < x0 + cellW; ++x)
                    ink += image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4 + 3] > 0;
            const bool blank = pixelFontGlyphs[static_cast<size_t>(glyph)] == " ";
            // Fails both ways: when a listed letter has an empty cell, and when a cell listed as
            // blank has stray pixels.
            EXPECT_EQ(ink > 0, !blank)
                << sheet << " glyph " << glyph << " \"" << pixelFontGlyphs[glyph] << "\"";
        }
    }
}

TEST_F(CustomLabelTest, TextsComeFromTheCurrentLanguageFile) {
    languageIndex = 1;
    EXPECT_EQ(languageTextFile(), "textes-fr.plist");
    EXPECT_EQ(localizedText("Menus", "Continue"), "Continuer");
    EXPECT_EQ(createLocalizedLabel("Continue", 1)->getString(), "Continuer");
    EXPECT_EQ(localizedText("Menus", "No such text"), "");
    EXPECT_TRUE(localizedSection("No such section").empty());
    // A section that does exist must have entries; otherwise the empty result above could simply
    // mean that no file was read.
    EXPECT_FALSE(localizedSection("MapsName").empty());

    languageIndex = 13;
    EXPECT_EQ(languageTextFile(), "textes-ru.plist");
    languageIndex = 16;
    EXPECT_EQ(languageTextFile(), "textes-jp.plist");
    // Read again on every call: the language switch shows at once.
    languageIndex = 0;
    EXPECT_EQ(localizedText("Menus", "Continue"), "Continue");
}

} // namespace
