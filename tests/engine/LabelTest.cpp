// TrueType labels without a window: sizes, line breaking, alignment, missing fonts, the atlas cache.
#include "DrawingFixtures.h"

#include "2d/FontAtlas.h"
#include "2d/FontAtlasCache.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

const char* const kFont = "Resources/fonts/arialuni.ttf";

class LabelTest : public ::testing::Test {
protected:
    void TearDown() override {
        FontAtlasCache::purgeCachedData();
        drawing_test::resetEngine();
    }

    static Label* make(const std::string& text, int maxLineWidth = 0,
                       TextHAlignment align = TextHAlignment::LEFT) {
        Label* label = Label::createWithTTF(TTFConfig(kFont, 48), text, align, maxLineWidth);
        EXPECT_NE(label, nullptr);
        return label;
    }
    static float widthOf(const std::string& text) { return make(text)->getContentSize().width; }
};

TEST_F(LabelTest, SizeIsTheWidestLineByTheLineCount) {
    Label* one = make("Hello");
    const float lineHeight = one->getLineHeight();
    ASSERT_GT(lineHeight, 48.0f * 0.9f);
    EXPECT_EQ(one->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(one->getContentSize().height, lineHeight);
    EXPECT_GT(one->getContentSize().width, 48.0f);
    EXPECT_EQ(one->getLetterCount(), 5u);

    Label* two = make("Hi\nHello there");
    EXPECT_EQ(two->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * lineHeight);
    EXPECT_FLOAT_EQ(two->getContentSize().width, widthOf("Hello there"));
    EXPECT_EQ(two->getLetterCount(), 12u) << "blanks have no picture";

    // Scaling the node leaves the content size alone.
    two->setScale(0.25f);
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2 * lineHeight);

    // A two-byte letter is one glyph; an empty text has no size.
    EXPECT_EQ(make("\xC3\xA9t\xC3\xA9")->getLetterCount(), 3u);
    EXPECT_TRUE(make("")->getContentSize().equals(Size::ZERO));
}

TEST_F(LabelTest, LinesWrapAtSpacesWithinTheMaximumWidth) {
    const float pair = widthOf("one two");
    const int max = static_cast<int>(pair) + 2;
    const struct {
        const char* text;
        int lines;
        const char* widest;
    } cases[] = {
        {"one two", 1, "one two"},
        {"one two three", 2, "one two"},
        {"one two one two", 2, "one two"},
        {"one\ntwo one", 2, "two one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = make(c.text, max);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        EXPECT_FLOAT_EQ(label->getContentSize().width, widthOf(c.widest));
        EXPECT_LE(label->getContentSize().width, static_cast<float>(max));
    }
    // A word longer than a whole line breaks between its letters.
    Label* word = make("abcdefghijklmnopqrstuvwxyz", max);
    EXPECT_GT(word->getStringNumLines(), 1);
    EXPECT_LE(word->getContentSize().width, static_cast<float>(max));
    EXPECT_EQ(word->getLetterCount(), 26u);
}

TEST_F(LabelTest, AlignmentPlacesShortLinesInsideTheWidest) {
    const float wide = widthOf("WWWWWW"), narrow = widthOf("WW");
    const struct {
        TextHAlignment align;
        float shift; // of the short line's first letter against the left-aligned layout
    } cases[] = {
        {TextHAlignment::LEFT, 0.0f},
        {TextHAlignment::CENTER, (wide - narrow) / 2},
        {TextHAlignment::RIGHT, wide - narrow},
    };
    const float left = make("WWWWWW\nWW")->getLetterRect(6).origin.x;
    for (const auto& c : cases) {
        Label* label = make("WWWWWW\nWW", 0, c.align);
        // Letters 6 and 7 are the second line's; it sits under the first.
        EXPECT_NEAR(label->getLetterRect(6).origin.x - left, c.shift, 1.0f);
        EXPECT_LT(label->getLetterRect(6).getMaxY(), label->getLetterRect(0).getMinY() + 1.0f);
    }
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabel) {
    Label* label = Label::createWithTTF(TTFConfig("Resources/fonts/nowhere.ttf", 48), "text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "text");
    EXPECT_TRUE(label->getContentSize().equals(Size::ZERO));
    Renderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    Scene* scene = Scene::create();
    scene->addChild(label);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->runFrames(2, 1.0f / 60);
    EXPECT_EQ(renderer.getQuadCount(), 0u);
}

TEST_F(LabelTest, AtlasesAreSharedAndPurgedWithoutHurtingLiveLabels) {
    Label* a = make("shared");
    make("atlas");
    EXPECT_EQ(FontAtlasCache::getAtlasCount(), 1u);
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(FontAtlasCache::getAtlasCount(), 0u);
    // The label keeps its atlas and still lays out new text.
    a->setString("still here");
    EXPECT_EQ(a->getLetterCount(), 9u);

    Renderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    Scene* scene = Scene::create();
    a->enableShadow(Color4B::BLACK, Size(2, -2), 0);
    scene->addChild(a);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->runFrames(2, 1.0f / 60);
    EXPECT_EQ(renderer.getQuadCount(), 18u) << "the shadow draws every letter again";
}

// Three shelves of capitals fill most of a page; a bar taller than the room left under the third
// shelf goes to a new page instead of past the page's bottom.
TEST_F(LabelTest, EveryGlyphLiesInsideItsPage) {
    FontAtlas* atlas = FontAtlas::create(kFont, 220);
    ASSERT_NE(atlas, nullptr);
    for (char32_t c : std::u32string(U"WAaBCDEF|j")) {
        const FontAtlas::Letter& letter = atlas->getLetter(c);
        ASSERT_GT(letter.width, 0);
        EXPECT_LE(letter.u1, 1.0f) << char(c);
        EXPECT_LE(letter.v1, 1.0f) << char(c);
    }
    EXPECT_EQ(atlas->getPageCount(), 2);
}

} // namespace
