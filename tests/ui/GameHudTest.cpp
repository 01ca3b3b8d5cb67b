// The HUD layer: the bottom prompt row, the rune wheel's prompt, the "new" flags and the fading
// notices.
#include "HudFixture.h"

#include "effects/CustomLabel.h"
#include "input/InputBinding.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"

#include <gtest/gtest.h>

#include <vector>

// Drives a real HUD layer in a running scene and checks its nodes after a counted number of
// frames. The tests call the HUD, then compare two views of the result: its own maps of prompts,
// which change at once, and its child nodes, which stay until their fade has ended. Waiting
// between a call and a check is therefore part of the test, and a node examined after its removal
// has to be retained first.
USING_NS_CC;

namespace {

class GameHudTest : public HudFixture {
protected:
    // The base set-up comes first: it loads the interface sprite sheet and starts the scene that
    // the HUD is added to.
    void SetUp() override {
        HudFixture::SetUp();
        hud = GameHUD::create();
        scene->addChild(hud);
        step();
    }
    // The HUD's children that are prompts of actions (their tag is the action).
    int promptNodes() const {
        // Counting child nodes instead of promptRow entries also finds prompts that have left the
        // map but are still fading. The panel is skipped by pointer, whatever its tag is.
        int n = 0;
        for (Node* child : hud->getChildren())
            if (child != hud->getPanel() && child->getTag() >= 0 && child->getTag() < GameHUD::kActionCount) ++n;
        return n;
    }
    GameHUD* hud = nullptr;
};

TEST_F(GameHudTest, HoldsThePanelAndIsTheGlobalHud) {
    EXPECT_EQ(GameHUD::getInstance(), hud);
    ASSERT_NE(hud->getPanel(), nullptr);
    EXPECT_EQ(hud->getPanel()->getParent(), hud);
    EXPECT_EQ(hud->getPanel()->getLocalZOrder(), 3);
    EXPECT_EQ(Interface::instance, hud->getPanel());
}

TEST_F(GameHudTest, PromptsMakeARowCentredAlongTheBottom) {
    struct Case {
        std::vector<ActionPrompt> prompts;
        std::vector<float> xs;
    };
    // Neighbours stand 110 apart around x = 0, so prompt i of n is at (i - (n - 1) / 2) * 110: two
    // prompts give -55 and 55, three give -110, 0 and 110.
    const std::vector<Case> cases = {
        {{{InputAction::Ok, "Ok"}}, {0}},
        {{{InputAction::Ok, "Ok"}, {InputAction::Back, "Back"}}, {-55, 55}},
        {{{InputAction::Ok, "Ok"}, {InputAction::Back, "Back"}, {InputAction::Left, "Back"}}, {-110, 0, 110}},
    };
    // Positions count from the middle of the view, so this is 16 above its lower edge; a view 320
    // high would give 16 - 160 = -144.
    const float bottom = 16 - director()->getVisibleSize().height / 2;
    for (const Case& c : cases) {
        hud->showActionPrompts(c.prompts);
        ASSERT_EQ(hud->promptRow.size(), c.prompts.size());
        for (size_t i = 0; i < c.prompts.size(); ++i) {
            Node* prompt = hud->promptRow.at(c.prompts[i].action);
            EXPECT_EQ(prompt->getPosition(), Vec2(c.xs[i], bottom)) << c.prompts.size() << " prompts, #" << i;
            EXPECT_EQ(prompt->getTag(), c.prompts[i].action);
        }
        wait(0.6f);
        EXPECT_EQ(hud->promptRow.begin()->second->getOpacity(), 255);
        hud->hideActionPrompts();
        EXPECT_TRUE(hud->promptRow.empty());
        // The map is empty straight after the hide, but the nodes need the length of the fade to
        // go. Without this wait they would also be counted in the next case.
        wait(0.6f);
        EXPECT_EQ(promptNodes(), 0);
    }
}

TEST_F(GameHudTest, ASecondRowWithoutAHideLeavesNoPromptBehind) {
    hud->showActionPrompts({{InputAction::Ok, "Ok"}, {InputAction::Back, "Back"}});
    hud->showActionPrompts({{InputAction::Ok, "Ok"}, {InputAction::Left, "Back"}});
    // The two calls name Ok, Back and Left between them, with Ok shared. A second Ok node would
    // make four children, and one missing from the map would outlive the hide below.
    EXPECT_EQ(hud->promptRow.size(), 3u);
    EXPECT_EQ(promptNodes(), 3);
    hud->hideActionPrompts();
    wait(0.6f);
    EXPECT_EQ(promptNodes(), 0);
}

TEST_F(GameHudTest, AHalfFadedRowFadesOutFromWhereItIs) {
    hud->showActionPrompts({{InputAction::Ok, "Ok"}});
    Node* prompt = hud->promptRow.at(InputAction::Ok);
    // The HUD drops the prompt when its fade ends; this reference keeps the pointer valid for the
    // getParent check after that.
    prompt->retain();
    wait(0.25f);
    const GLubyte halfway = prompt->getOpacity();
    ASSERT_GT(halfway, 0);
    ASSERT_LT(halfway, 255);
    hud->hideActionPrompts();
    step(2);
    // A fade that began again from full opacity would show here as a jump above the halfway value.
    EXPECT_LE(prompt->getOpacity(), halfway);
    wait(0.5f);
    EXPECT_EQ(prompt->getParent(), nullptr);
    prompt->release();
}

TEST_F(GameHudTest, ASetNewFlagMarksItsPromptAndFlagsOutsideTheActionsAreRefused) {
    hud->setNewFlag(InputAction::Lexicom, true);
    // The first number past the valid actions, and below it -1, just under the first: both edges
    // of the range are tried.
    hud->setNewFlag(GameHUD::kActionCount, true);
    hud->setNewFlag(-1, true);
    EXPECT_TRUE(hud->getNewFlag(InputAction::Lexicom));
    EXPECT_FALSE(hud->getNewFlag(GameHUD::kActionCount));
    hud->showActionPrompts({{InputAction::Ok, "Ok"}, {InputAction::Lexicom, "Ok"}});
    // The mark is recognised as a CustomLabel child with an action running on it; a CustomLabel
    // standing still does not count.
    auto hasNewWord = [](Node* prompt) {
        for (Node* child : prompt->getChildren())
            if (dynamic_cast<CustomLabel*>(child) && child->getNumberOfRunningActions() > 0) return true;
        return false;
    };
    EXPECT_FALSE(hasNewWord(hud->promptRow.at(InputAction::Ok)));
    EXPECT_TRUE(hasNewWord(hud->promptRow.at(InputAction::Lexicom)));
}

TEST_F(GameHudTest, TheRuneWheelPromptShowsOnceAndGoes) {
    hud->showMusicomPrompt("Ok");
    // The repeated call must not leave a second node. The map has one entry per key and could hide
    // a stray one, so the child count at the end checks for it.
    hud->showMusicomPrompt("Ok");
    ASSERT_EQ(hud->sidePrompts.size(), 1u);
    Node* prompt = hud->sidePrompts.at(GameHUD::kMusicomAction);
    const Size visible = director()->getVisibleSize();
    EXPECT_EQ(prompt->getPosition(), Vec2(visible.width / 2 - 60, 16 - visible.height / 2));
    EXPECT_EQ(promptNodes(), 0); // not part of the bottom row
    hud->hideMusicomPrompt();
    EXPECT_TRUE(hud->sidePrompts.empty());
    wait(0.6f);
    EXPECT_EQ(hud->getChildrenCount(), 2); // the panel and the rune board alone
}

TEST_F(GameHudTest, FadingNoticesStayOrComeAndGo) {
    Node* kept = Sprite::create();
    // A stay of -1 means no timed end: this notice remains until fadeOutAndRemove is called on it.
    hud->showFading(kept, Vec2(-16, -115), 0.5f, -1);
    EXPECT_EQ(kept->getParent(), hud);
    EXPECT_EQ(kept->getLocalZOrder(), 10);
    EXPECT_EQ(kept->getOpacity(), 0);
    Node* timed = Sprite::create();
    timed->retain();
    hud->showFading(timed, Vec2(0, 0), 0.5f, 2);
    // Fade in 0.5 s, stay 2 s and fade out 0.5 s make 3 s, so the notice is still attached at 2.9
    // s and gone at 3.1 s.
    wait(2.9f);
    EXPECT_EQ(timed->getParent(), hud);
    wait(0.2f);
    EXPECT_EQ(timed->getParent(), nullptr);
    EXPECT_EQ(kept->getOpacity(), 255);
    EXPECT_EQ(kept->getPosition(), Vec2(-16, -115));

    GameHUD::fadeOutAndRemove(0.5f, kept);
    wait(0.6f);
    EXPECT_EQ(hud->getChildrenCount(), 2); // the panel and the rune board
    timed->release();
}

} // namespace
