// The new game's opening in the house: the story on the television, its skip window, the waking-up
// scene and her control at the end; and the story layer's own text layout and screen settings.
#include "GameRunFixture.h"

#include "core/GameGlobals.h"
#include "events/IntroCS.h"
#include "events/IntroHouseCS.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "ui/MenuPause.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

USING_NS_CC;

namespace {

class OpeningRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
        director()->setAnimationInterval(1.0 / 60);
        director()->setOpenGLView(GLView::createHeadless(Size(960, 540)));
        director()->getOpenGLView()->setDesignResolutionSize(480, 270, ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override {
        KeyboardRunTest::TearDown();
        director()->setOpenGLView(nullptr);
    }
    // Steps until `t` seconds have passed since the opening started (the run's second step).
    void until(float t) {
        const int frame = static_cast<int>(t * 60 + 0.5f);
        if (frame > frames) step(frame - frames);
        frames = std::max(frames, frame);
    }
    Brambleway* newGame() {
        Brambleway* started = startNewGame();
        frames = 2; // the opening started two steps before the run was returned
        return started;
    }
    static IntroHouseCS* opening() {
        return dynamic_cast<IntroHouseCS*>(ObjectRegistry::findObjectByName("IntroHouseCS"));
    }
    // Escape for one frame; whether the pause menu came.
    bool pauseOpens() {
        hold(Key::Escape);
        step();
        release(Key::Escape);
        step();
        frames += 2;
        Scene* scene = director()->getRunningScene();
        return scene && childOf<MenuPause>(scene);
    }
    bool screenIsTheGames() {
        const Size design = director()->getOpenGLView()->getDesignResolutionSize();
        return director()->getAnimationInterval() == 1.0 / 60 && design.equals(Size(480, 270)) &&
               director()->getOpenGLView()->getResolutionPolicy() == ResolutionPolicy::SHOW_ALL;
    }

    TempFolder folder;
    int frames = 0;
};

TEST_F(OpeningRunTest, WithoutAKeyTheWholeStoryPlaysThenSheWakesUpAndGetsControl) {
    Brambleway* run = newGame();
    ASSERT_NE(run, nullptr);
    IntroHouseCS* scene = opening();
    ASSERT_NE(scene, nullptr);
    PlayerObject* her = run->player;
    EXPECT_EQ(her->getPosition(), Vec2(380, 72));
    EXPECT_FALSE(her->controllable);
    EXPECT_FALSE(run->isVisible());
    until(0.5f);
    EXPECT_FALSE(pauseOpens());

    until(0.9f);
    EXPECT_EQ(IntroHouseCS::runningIntro(), nullptr);
    until(1.1f);
    IntroCS* story = IntroHouseCS::runningIntro();
    ASSERT_NE(story, nullptr);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
    EXPECT_FALSE(story->skippable);
    until(7.1f);
    EXPECT_TRUE(story->skippable);
    until(166.1f);
    EXPECT_FALSE(story->skippable);

    // The story goes at 172 s and the screen is the game's again; the room is still hidden.
    until(172.1f);
    EXPECT_EQ(IntroHouseCS::runningIntro(), nullptr);
    EXPECT_TRUE(screenIsTheGames());
    EXPECT_FALSE(run->isVisible());
    EXPECT_FALSE(scene->done);

    until(174.1f);
    EXPECT_TRUE(run->isVisible());
    EXPECT_TRUE(scene->done);
    EXPECT_NE(scene->roomPicture, nullptr);
    until(182.1f); // the set goes off
    EXPECT_EQ(scene->roomPicture, nullptr);
    EXPECT_FALSE(her->controllable);

    // Playing, turning, the fright (backing 100 px away), the sword, then she stands facing left.
    ASSERT_TRUE(stepUntil([&] { return her->controllable; }, 30 * 60));
    EXPECT_FALSE(her->inCutscene);
    EXPECT_EQ(her->facing, -1);
    EXPECT_NEAR(her->getPositionX(), 280, 2);
    ASSERT_NE(scene->pad, nullptr);
    EXPECT_TRUE(scene->pad->isVisible());
    EXPECT_TRUE(pauseOpens());
}

TEST_F(OpeningRunTest, AKeyHeldBeforeTheSkipWindowSkipsOnItsFirstFrame) {
    Brambleway* run = newGame();
    ASSERT_NE(run, nullptr);
    // Pressed and let go before the window: nothing.
    until(3.0f);
    hold(Key::Num4);
    until(4.0f);
    release(Key::Num4);
    until(6.9f);
    ASSERT_NE(IntroHouseCS::runningIntro(), nullptr);
    EXPECT_FALSE(opening()->done);

    hold(Key::Num4);
    until(6.95f);
    EXPECT_TRUE(opening()->listening);
    until(7.05f); // 6 s into the story
    EXPECT_FALSE(opening()->listening);
    release(Key::Num4);
    // The black comes over the story for 0.8 s, then the room wakes up.
    until(7.75f);
    EXPECT_NE(IntroHouseCS::runningIntro(), nullptr);
    until(7.95f);
    EXPECT_EQ(IntroHouseCS::runningIntro(), nullptr);
    EXPECT_TRUE(screenIsTheGames());
    EXPECT_TRUE(opening()->done);
    EXPECT_TRUE(run->isVisible());
    ASSERT_TRUE(stepUntil([&] { return run->player->controllable; }, 25 * 60));

    // The cancelled steps stay cancelled: nothing wakes her a second time at 174 s.
    until(180.0f);
    EXPECT_TRUE(run->player->controllable);
}

TEST_F(OpeningRunTest, SheIsDrawnOnTheFloorSeatedFrightenedEquippingAndStanding) {
    // Her seated, frightened and equipping pictures stand higher in their frames; the scene draws
    // them that much lower, so that she sits, backs away and takes up her sword on the floor.
    Brambleway* run = newGame();
    ASSERT_NE(run, nullptr);
    until(6.95f);
    hold(Key::Num4);
    until(7.05f);
    release(Key::Num4);
    until(7.95f);
    ASSERT_TRUE(opening()->done);
    PlayerObject* her = run->player;
    EXPECT_EQ(her->spriteOffset, Vec2(0, -5)) << "seated with the pad";
    struct Pose {
        const char* animation;
        Vec2 offset;
        bool seen = false;
    } poses[] = {{"player_play", Vec2(0, -5)}, {"player_fear", Vec2(0, -5)}, {"player_equip", Vec2(0, -1)}};
    ASSERT_TRUE(stepUntil(
        [&] {
            for (Pose& pose : poses)
                if (her->currentAnimation && her->currentAnimation == her->animations[pose.animation]) {
                    EXPECT_EQ(her->spriteOffset, pose.offset) << pose.animation;
                    pose.seen = true;
                }
            return her->controllable;
        },
        25 * 60));
    for (const Pose& pose : poses)
        EXPECT_TRUE(pose.seen) << pose.animation;
    EXPECT_EQ(her->spriteOffset, Vec2(0, 0)) << "standing";
}

TEST_F(OpeningRunTest, AKeyAfterTheSkipWindowIsIgnored) {
    Brambleway* run = newGame();
    ASSERT_NE(run, nullptr);
    until(166.5f);
    hold(Key::Num4);
    until(171.0f);
    ASSERT_NE(IntroHouseCS::runningIntro(), nullptr);
    EXPECT_FALSE(opening()->done);
    until(174.1f);
    EXPECT_TRUE(opening()->done);
}

TEST_F(OpeningRunTest, TheStoryGivesTheScreenBackHoweverItGoes) {
    // Taken off its scene early, and with its whole scene replaced.
    for (bool replaceScene : {false, true}) {
        Scene* scene = runScene();
        IntroCS* story = IntroCS::create();
        ASSERT_NE(story, nullptr);
        scene->addChild(story, 2, IntroHouseCS::kIntroTag);
        step(3);
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
        EXPECT_TRUE(director()->getOpenGLView()->getDesignResolutionSize().equals(Size(1440, 810)));
        if (replaceScene) {
            director()->replaceScene(Scene::create());
        } else {
            story->removeFromParent();
        }
        step(2);
        EXPECT_TRUE(screenIsTheGames()) << (replaceScene ? "scene replaced" : "removed");
        director()->reset();
    }
}

TEST_F(OpeningRunTest, TheStoryWritesItsTextsInThePixelFontOrInTheTrueTypeFont) {
    const int before = languageIndex;
    for (int language : {0, 12}) {
        languageIndex = language;
        Scene* scene = runScene();
        IntroCS* story = IntroCS::create();
        ASSERT_NE(story, nullptr);
        scene->addChild(story);
        // Title, pictures, the ten text blocks; each block holds glyph sprites or one label.
        ASSERT_GE(story->getChildrenCount(), 3);
        Node* texts = story->getChildren().at(2);
        ASSERT_EQ(texts->getChildrenCount(), 10);
        for (Node* block : texts->getChildren()) {
            ASSERT_FALSE(block->getChildren().empty()) << language;
            Node* first = block->getChildren().at(0);
            EXPECT_EQ(dynamic_cast<Label*>(first) != nullptr, language >= 11) << language;
        }
        // The column runs downward, block after block.
        for (ssize_t i = 1; i < texts->getChildrenCount(); ++i)
            EXPECT_LT(texts->getChildren().at(i)->getPositionY(), texts->getChildren().at(i - 1)->getPositionY());
        story->finish();
        director()->reset();
    }
    languageIndex = before;
}

TEST_F(OpeningRunTest, TheStoryIsCentredAndItsFrameOnlyRunsDownTheSides) {
    Scene* scene = runScene();
    IntroCS* story = IntroCS::create();
    ASSERT_NE(story, nullptr);
    scene->addChild(story);
    ASSERT_NE(story->renderTexture, nullptr);
    const Size screen = director()->getOpenGLView()->getDesignResolutionSize();
    EXPECT_EQ(story->renderTexture->getPosition(), Vec2(screen.width / 2, screen.height / 2));

    // The frieze pieces (z -1 in the scroll container) meet edge to edge from the cap to the foot:
    // the frame is one band, with no gap and no overlap whose border would cross the text.
    Node* scroller = story->getChildren().at(1);
    std::vector<Node*> friezes;
    for (Node* child : scroller->getChildren())
        if (child->getLocalZOrder() == -1) friezes.push_back(child);
    ASSERT_GE(friezes.size(), 3u);
    std::sort(friezes.begin(), friezes.end(),
              [](Node* a, Node* b) { return a->getPositionY() > b->getPositionY(); });
    for (size_t i = 1; i < friezes.size(); ++i) {
        const float above = friezes[i - 1]->getBoundingBox().getMinY();
        const float below = friezes[i]->getBoundingBox().getMaxY();
        EXPECT_NEAR(above, below, 0.5f) << "piece " << i;
    }
    // The pixel-font text sits between the frame's sides.
    const float left = friezes[0]->getBoundingBox().getMinX(), right = friezes[0]->getBoundingBox().getMaxX();
    Node* texts = story->getChildren().at(2);
    for (Node* block : texts->getChildren())
        for (Node* glyph : block->getChildren()) {
            EXPECT_GT(glyph->getBoundingBox().getMinX(), left + 2);
            EXPECT_LT(glyph->getBoundingBox().getMaxX(), right - 2);
        }
    story->finish();
}

// --- the story's pixel-font layout ------------------------------------------------------------------------

using Glyph = IntroCS::Glyph;

// Columns and lines of the glyphs, in order.
std::vector<std::pair<int, int>> places(const std::string& text) {
    std::vector<std::pair<int, int>> out;
    for (const Glyph& g : IntroCS::layoutPixelText(text))
        out.emplace_back(g.column, g.line);
    return out;
}

TEST(IntroTextLayout, BreaksLinesOnlyWhereTheStorySays) {
    // A backslash-n breaks exactly as a newline.
    EXPECT_EQ(IntroCS::layoutPixelText("ab\\ncd"), IntroCS::layoutPixelText("ab\ncd"));
    EXPECT_EQ(places("ab\\ncd"), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

    // A space before column 14 never breaks: a 12-letter word runs past column 24.
    const std::vector<Glyph> long_ = IntroCS::layoutPixelText("abcdefghijkl abcdefghijkl");
    EXPECT_EQ(long_.back().line, 0);
    EXPECT_EQ(long_.back().column, 24);

    // From column 14 on, a space breaks when the next word would reach column 24, and is not drawn.
    const std::vector<Glyph> broken = IntroCS::layoutPixelText("abcdefghijklmn abcdefghij");
    EXPECT_EQ(broken.size(), 24u);
    EXPECT_EQ(broken[14].line, 1);
    EXPECT_EQ(broken[14].column, 0);
    // A shorter word fits: the space is drawn as the blank cell.
    const std::vector<Glyph> fits = IntroCS::layoutPixelText("abcdefghijklmn abcdefgh");
    EXPECT_EQ(fits.size(), 23u);
    EXPECT_EQ(fits[14].cell, 24);
    EXPECT_EQ(fits.back().line, 0);
}

TEST(IntroTextLayout, FindsCellsAndSkipsWhatItLacks) {
    struct Case {
        const char* text;
        std::vector<Glyph> glyphs;
    };
    const Case cases[] = {
        {"A", {{29, 0, 0, false}}},
        {"é", {{5 * 24 + 5, 0, 0, false}}},
        {"¿", {{3 * 24 + 14, 0, 0, false}}},
        {"¡a", {{0, 0, 0, true}, {2 * 24 + 7, 1, 0, false}}},
        // No cell: no glyph and no gap.
        {"a@a", {{2 * 24 + 7, 0, 0, false}, {2 * 24 + 7, 1, 0, false}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntroCS::layoutPixelText(c.text), c.glyphs) << c.text;
}

TEST(IntroTextLayout, TrueTypeTextTurnsEveryBackslashIntoABreak) {
    EXPECT_EQ(IntroCS::trueTypeText("one\\ntwo\\xthree"), "one\ntwo\nthree");
    EXPECT_EQ(IntroCS::trueTypeText("end\\"), "end\n");
}

} // namespace
