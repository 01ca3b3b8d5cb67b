// The HUD panel: the hearts follow life and containers, the vigor gauge fills and flashes, the rest
// panels slide, and item boxes open, refresh and leave on their own.
#include "HudFixture.h"

#include "core/ItemKinds.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"

#include <gtest/gtest.h>

#include <string>

// Puts one live HUD panel in a running scene, changes the game state through the static calls of
// Interface and Inventory, and reads the outcome from the panel's own nodes. Hearts, gauge and
// item boxes are checked against exact positions and times, with frames of a sixtieth of a second.
// State such as life, containers and item counts is static and shared by the tests, so the fixture
// resets it around them. A value assigned directly, such as life, shows only after a frame has
// been stepped.
USING_NS_CC;

namespace {

class InterfaceTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The static calls in the tests act on this panel, so it has to exist and be in the scene
        // before they are made.
        panel = Interface::create();
        scene->addChild(panel);
        step();
    }
    // One letter per heart: F full, H half, E empty, ? when not exactly one picture shows.
    std::string hearts() const {
        std::string row;
        for (const auto& heart : panel->heartRows) {
            // Adds the three visibility flags, so both a heart with no picture and one with two
            // overlapping pictures give '?' and fail the comparison.
            const int shown = heart[0]->isVisible() + heart[1]->isVisible() + heart[2]->isVisible();
            row += shown != 1 ? '?' : heart[2]->isVisible() ? 'F' : heart[1]->isVisible() ? 'H' : 'E';
        }
        return row;
    }
    Interface* panel = nullptr;
};

TEST_F(InterfaceTest, HeartsShowLifeInHalves) {
    struct Case {
        int containers, life;
        const char* row;
    };
    // A full heart is worth 2: life 7 in five containers is three full (6), one half (1) and one
    // empty. Life 21 in twelve is ten full, one half and one empty, which carries the count into
    // the second row.
    for (const Case& c : {Case{5, 7, "FFFHE"}, Case{5, 10, "FFFFF"}, Case{5, 0, "EEEEE"}, Case{3, 1, "HEE"},
                          Case{12, 21, "FFFFFFFFFFHE"}}) {
        Interface::setHeartContainers(c.containers);
        Interface::life = c.life;
        step();
        EXPECT_EQ(hearts(), c.row) << c.containers << " containers, life " << c.life;
    }
}

TEST_F(InterfaceTest, TenHeartsMakeOneRowAndTheEleventhStartsASecondRowLower) {
    Interface::setHeartContainers(10);
    // Heart centres are 14 apart starting at 5, so the tenth is at 131, and 5 more to its right
    // edge gives 136.
    EXPECT_FLOAT_EQ(panel->heartPanel->getContentSize().width, 136);
    EXPECT_EQ(panel->heartRows[9][0]->getPosition(), Vec2(14 * 9 + 5, 5));
    Interface::addHeartContainer();
    EXPECT_EQ(Interface::heartContainers, 11);
    // A new container also fills her life: 11 containers at 2 each make 22.
    EXPECT_EQ(Interface::life, 22);
    EXPECT_FLOAT_EQ(panel->heartPanel->getContentSize().width, 136);
    // The eleventh heart starts again at x = 5, one step of 14 lower: 5 - 14 = -9. The width above
    // stays at that of ten hearts.
    EXPECT_EQ(panel->heartRows[10][0]->getPosition(), Vec2(5, -9));
    wait(3);
    EXPECT_EQ(hearts(), "FFFFFFFFFFF");
}

// Each new heart widens the row and glides it back to the centre; hearts given during a glide
// still leave the row centred.
TEST_F(InterfaceTest, HeartsGivenDuringTheRowsGlideLeaveItCentred) {
    const float centre = panel->heartPanel->getPositionX();
    // The gaps put the next heart at different moments of the glide before it; 0 steps no frame at
    // all, so two hearts arrive in the same frame.
    for (float gap : {0.0f, 0.2f, 0.35f}) {
        Interface::addHeartContainer();
        wait(gap);
    }
    Interface::addHeartContainer();
    // Right after a heart is added the row stands right of the centre. This shows that a glide is
    // really under way, so the final check cannot pass on a row that never moved.
    EXPECT_GT(panel->heartPanel->getPositionX(), centre);
    wait(1);
    EXPECT_FLOAT_EQ(panel->heartPanel->getPositionX(), centre);
    EXPECT_EQ(panel->heartPanel->getPositionY(), 260);
}

TEST_F(InterfaceTest, ContainersStayWithinZeroToTwenty) {
    // The count is cut to 20 and life follows the cut count, 20 * 2 = 40, not the number asked
    // for.
    Interface::setHeartContainers(1000); // a tampered save
    EXPECT_EQ(Interface::heartContainers, 20);
    EXPECT_EQ(Interface::life, 40);
    EXPECT_EQ(panel->heartRows.size(), 20u);
    Interface::addHeartContainer();
    EXPECT_EQ(Interface::heartContainers, 20);
    EXPECT_EQ(panel->heartRows.size(), 20u);
    Interface::setHeartContainers(-3);
    EXPECT_EQ(Interface::heartContainers, 0);
    EXPECT_EQ(Interface::life, 0);
    EXPECT_TRUE(panel->heartRows.empty());
    EXPECT_FLOAT_EQ(panel->heartPanel->getContentSize().width, 0);
}

// Asking for the containers she already has changes nothing, her life included; any other count
// resizes the row and fills her life.
TEST_F(InterfaceTest, SettingHeartContainersFillsLifeOnlyWhenTheCountChanges) {
    struct Case {
        int containers, life, asked;
        int containersAfter, lifeAfter;
        const char* row;
    };
    // From 5 containers with life 7, asking for 6 gives life 12 and asking for 3 gives life 6.
    // Asking for 25 while holding 20 is cut to 20 before the comparison, so it counts as no change
    // and life stays 3.
    for (const Case& c : {Case{5, 7, 5, 5, 7, "FFFHE"}, Case{5, 7, 6, 6, 12, "FFFFFF"}, Case{5, 7, 3, 3, 6, "FFF"},
                          Case{0, 0, 0, 0, 0, ""}, Case{20, 3, 25, 20, 3, "FHEEEEEEEEEEEEEEEEEE"}}) {
        Interface::setHeartContainers(c.containers);
        Interface::life = c.life;
        Interface::setHeartContainers(c.asked);
        step();
        EXPECT_EQ(Interface::heartContainers, c.containersAfter) << c.containers << " then " << c.asked;
        EXPECT_EQ(Interface::life, c.lifeAfter) << c.containers << " then " << c.asked;
        EXPECT_EQ(hearts(), c.row) << c.containers << " then " << c.asked;
    }
}

TEST_F(InterfaceTest, AddLifeStaysWithinTheContainers) {
    Interface::setHeartContainers(4);
    Interface::life = 3;
    // 3 + 10 = 13 is cut to 8, the worth of four containers; then 8 - 20 is raised to 0.
    Interface::addLife(10);
    EXPECT_EQ(Interface::life, 8);
    Interface::addLife(-20);
    EXPECT_EQ(Interface::life, 0);
}

TEST_F(InterfaceTest, TheGaugeNeedsTheMasterScrollAndFillsTwiceAsFastWithTheSecondRing) {
    // A timer left running without the scroll must be put back to 0, not merely hidden along with
    // its panels.
    vigorTimer = 3;
    wait(1);
    EXPECT_FALSE(panel->vigorPanel->isVisible());
    EXPECT_FALSE(panel->vigorRingPanel->isVisible());
    EXPECT_EQ(vigorTimer, 0);

    Inventory::setItemCount(ItemSkill, SkillMasterScroll, 1);
    // Items are numbered from 0, so 1 is the second ring. With it the fill time is 2.5 s in place
    // of 5 s, and the ring's own panel replaces the plain one.
    Inventory::setItemCount(ItemRing, 1, 1);
    wait(1.25f);
    EXPECT_FLOAT_EQ(vigorFillTime, 2.5f);
    EXPECT_TRUE(panel->vigorRingPanel->isVisible());
    EXPECT_FALSE(panel->vigorPanel->isVisible());
    // 1.25 s of 2.5 s is half of the 64 wide picture, so 32. One frame adds about 0.43, and the
    // tolerance of 1.5 covers a few frames of offset.
    EXPECT_NEAR(panel->vigorRingFill->getTextureRect().size.width, 32, 1.5f);
    EXPECT_EQ(panel->vigorRingFlash->getOpacity(), 0);
    wait(1.25f + 1.0f / 6); // full, at the peak of the first of three flashes
    EXPECT_FLOAT_EQ(panel->vigorRingFill->getTextureRect().size.width, 64);
    EXPECT_GT(panel->vigorRingFlash->getOpacity(), 200);
    wait(1.6f); // past the brightening and the fade
    EXPECT_EQ(panel->vigorRingFlash->getOpacity(), 0);

    // Losing the ring must undo both effects: the slower fill time and the plain panel return
    // within one frame.
    Inventory::setItemCount(ItemRing, 1, 0);
    step();
    EXPECT_FLOAT_EQ(vigorFillTime, 5.0f);
    EXPECT_TRUE(panel->vigorPanel->isVisible());
}

TEST_F(InterfaceTest, MarblesInARowShareOneBoxThatLeavesOnItsOwn) {
    Inventory::addItem(ItemPurse, 0, 1);
    Inventory::addItem(ItemPurse, 0, 1); // still sliding in: only its count changes
    ASSERT_EQ(panel->itemBoxes.size(), 1u);
    Interface::ItemBox* box = panel->itemBoxes[0];
    const float w = box->getContentSize().width;
    // The box starts just outside the left edge, at the mirror image of its resting place w / 2 +
    // 12.
    EXPECT_EQ(box->getPosition(), Vec2(-w / 2 - 12, 212));
    wait(0.5f);
    EXPECT_NEAR(box->getPositionX(), w / 2 + 12, 0.01f);
    Inventory::addItem(ItemPurse, 0, 1); // at rest: its stay starts over and its icon pulses
    EXPECT_EQ(panel->itemBoxes.size(), 1u);
    // Within a box, the child tagged 1 is the icon and the child tagged 0 is the count label.
    EXPECT_NE(box->getChildByTag(1)->getActionByTag(Interface::kIconPulseTag), nullptr);
    EXPECT_EQ(static_cast<Label*>(box->getChildByTag(0))->getString(), "3");

    // This is 3 s after the first pick-up, later than the 2.8 s at which a box begins to leave. It
    // is still at rest only because the third marble, at 0.5 s, restarted its stay.
    wait(2.5f);
    EXPECT_NEAR(box->getPositionX(), w / 2 + 12, 0.01f) << "left before its stay ended";
    wait(0.5f);
    EXPECT_TRUE(panel->itemBoxes.empty());
}

TEST_F(InterfaceTest, ATimedBoxStaysTwoPointEightSecondsAndGoesInTheNextThreeTenths) {
    Inventory::addItem(ItemKey, 0, 1);
    ASSERT_EQ(panel->itemBoxes.size(), 1u);
    Interface::ItemBox* box = panel->itemBoxes[0];
    // The panel lets go of the box when it has left; the extra reference keeps it valid for the
    // last getParent check.
    box->retain();
    const float shownX = box->getContentSize().width / 2 + 12;
    // The three waits end at 2.75 s, 2.95 s and 3.15 s: before the stay ends at 2.8 s, during the
    // slide out, and after its end at 3.1 s.
    wait(2.75f);
    EXPECT_NEAR(box->getPositionX(), shownX, 0.01f);
    EXPECT_EQ(box->getParent(), panel);
    wait(0.2f);
    EXPECT_LT(box->getPositionX(), shownX);
    wait(0.2f);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_TRUE(panel->itemBoxes.empty());
    box->release();
}

TEST_F(InterfaceTest, ShowOpensPurseKeyAndFireflyBoxesDownwardAndNewBoxesNeverMoveUp) {
    Interface::show();
    ASSERT_EQ(panel->itemBoxes.size(), 3u);
    const StackableItem order[] = {ItemPurse, ItemKey, ItemFirefly};
    // Places are 32 apart going down from 212.
    const float tops[] = {212, 180, 148};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->itemBoxes[size_t(i)]->category, order[i]);
        EXPECT_FLOAT_EQ(panel->itemBoxes[size_t(i)]->getPositionY(), tops[i]);
    }
    wait(1);
    // For the orb and skill panels 254 is the shown height and 326 the hidden one, above the view.
    EXPECT_FLOAT_EQ(panel->orbPanel->getPositionY(), 254);
    EXPECT_FLOAT_EQ(panel->skillPanel->getPositionY(), 254);

    // The purse box leaves; a new box takes the next free place down, under the shown ones.
    panel->hideItemBox(ItemPurse, 0);
    wait(0.5f);
    EXPECT_EQ(panel->itemBoxes.size(), 2u);
    Inventory::addItem(ItemCollection, 1, 1);
    ASSERT_EQ(panel->itemBoxes.size(), 3u);
    EXPECT_FLOAT_EQ(panel->itemBoxes[2]->getPositionY(), 148);
}

TEST_F(InterfaceTest, HideWaitsForTheRestOfTheSlideIn) {
    Interface::show();
    wait(0.3f);
    // Called in the middle of the slide in. The flag changes at once, but the panels first finish
    // coming down to 254 and only then go back up, as the next two waits show.
    Interface::hide();
    EXPECT_FALSE(Interface::panelsShown);
    wait(0.38f);
    EXPECT_LE(panel->orbPanel->getPositionY(), 254.5f);
    wait(0.3f);
    EXPECT_GT(panel->orbPanel->getPositionY(), 258);
    EXPECT_GT(panel->skillPanel->getPositionY(), 258);
    wait(1);
    EXPECT_FLOAT_EQ(panel->orbPanel->getPositionY(), 326);
    EXPECT_TRUE(panel->itemBoxes.empty());
}

TEST_F(InterfaceTest, ASkillAtRestPlaysItsShowAndOneGivenWhileThePanelsAreOutIsOnlyHeld) {
    const ssize_t before = panel->getChildrenCount();
    // Plays the show and also records the skill in the inventory, so the caller must not add it a
    // second time.
    panel->playSkillObtained(SkillDoubleJump);
    EXPECT_EQ(Inventory::getItemCount(ItemSkill, SkillDoubleJump), 1);
    EXPECT_EQ(panel->getChildrenCount(), before + 1); // the rays behind the icon
    EXPECT_NE(panel->skillPanel->getActionByTag(Interface::kSlideTag), nullptr);
    wait(1);
    EXPECT_FLOAT_EQ(panel->skillPanel->getPositionY(), 254); // dipped into view
    wait(4);
    EXPECT_FLOAT_EQ(panel->skillPanel->getPositionY(), 326);
    EXPECT_EQ(panel->getChildrenCount(), before);

    Interface::show();
    wait(0.2f); // sliding in
    panel->playOrbObtained(2);
    EXPECT_EQ(Inventory::getItemCount(ItemOrb, 2), 1);
    // The three are the purse, key and firefly boxes. Rays for the orb would make a fourth, so
    // none are played while the panels are out.
    EXPECT_EQ(panel->getChildrenCount(), before + 3); // only the three shown boxes
    step();
    EXPECT_TRUE(panel->orbIcons[2]->isVisible());
    EXPECT_EQ(panel->orbIcons[2]->getOpacity(), 255);
}

TEST_F(InterfaceTest, ResettingTheInventoryForgetsThePanel) {
    Inventory::setItemCount(ItemKey, 0, 4);
    Interface::resetInventory();
    // Only the static pointer is cleared; the panel node is still in the scene, which is why the
    // test can read its boxes at the end.
    EXPECT_EQ(Interface::instance, nullptr);
    EXPECT_EQ(Interface::heartContainers, 0);
    EXPECT_EQ(Inventory::getItemCount(ItemKey, 0), 0);
    // Pick-ups with no live panel count without a box.
    Inventory::addItem(ItemKey, 0, 1);
    EXPECT_EQ(Inventory::getItemCount(ItemKey, 0), 1);
    EXPECT_TRUE(panel->itemBoxes.empty());
}

} // namespace
