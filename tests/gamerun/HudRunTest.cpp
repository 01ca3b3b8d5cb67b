// The HUD in a real run on the forest: the run's HUD layer holds the panel, the hearts follow a
// blob's touch and a heal, the item boxes open on pick-ups and on a rest, the prompt rows show and
// hide, and the map's title fades in and away.
#include "GameRunFixture.h"

#include "core/GameRandom.h"
#include "effects/CustomLabel.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "enemies/AcidBlob.h"
#include "input/InputBinding.h"
#include "player/PlayerObject.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

USING_NS_CC;

namespace {

class HudRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        GameRandom::seed(7);
    }
    // The forest with her landed and in control.
    bool enterForest() {
        run = startZone("forest");
        if (!run) return false;
        waitForControl(600);
        step(30);
        hud = dynamic_cast<GameHUD*>(run->hud);
        return run->player->controllable && hud && hud->getPanel();
    }
    // One letter per heart on the run's panel: F full, H half, E empty.
    std::string hearts() const {
        std::string row;
        for (const auto& heart : hud->getPanel()->heartRows)
            row += heart[2]->isVisible() ? 'F' : heart[1]->isVisible() ? 'H' : heart[0]->isVisible() ? 'E' : '?';
        return row;
    }
    GameHUD* hud = nullptr;
};

TEST_F(HudRunTest, TheRunsHudHoldsThePanelAboveTheWorld) {
    ASSERT_TRUE(enterForest());
    EXPECT_EQ(hud->getParent(), run);
    EXPECT_EQ(hud->getLocalZOrder(), 99);
    EXPECT_EQ(GameHUD::getInstance(), hud);
    EXPECT_EQ(Interface::instance, hud->getPanel());
    EXPECT_EQ(hud->getController(), run->controller);
    EXPECT_EQ(hud->getPanel()->heartRows.size(), size_t(Interface::heartContainers));
}

TEST_F(HudRunTest, TheHeartsFollowABlobsTouchAndAHeal) {
    ASSERT_TRUE(enterForest());
    Interface::setHeartContainers(5);
    step();
    EXPECT_EQ(hearts(), "FFFFF");
    AcidBlob* blob = nullptr;
    for (GameObject* o : ObjectRegistry::findObjectsByType("AcidBlob"))
        if ((blob = dynamic_cast<AcidBlob*>(o))) break;
    ASSERT_NE(blob, nullptr);
    blob->aiFrozen = true;
    blob->setObjectPosition(run->player->getPosition() + Vec2(8, 0));
    step(3);
    EXPECT_EQ(Interface::life, 8);
    EXPECT_EQ(hearts(), "FFFFE");
    PlayerObject::restoreFullLife();
    step();
    EXPECT_EQ(hearts(), "FFFFF");
}

TEST_F(HudRunTest, PickUpsAndARestOpenTheItemBoxes) {
    ASSERT_TRUE(enterForest());
    Interface* panel = hud->getPanel();
    Interface::addItem(ItemPurse, 0, 5);
    ASSERT_EQ(panel->itemBoxes.size(), 1u);
    EXPECT_EQ(panel->itemBoxes[0]->category, ItemPurse);
    step(240);
    EXPECT_TRUE(panel->itemBoxes.empty());

    // Standing still for five seconds brings the rest panels and the purse, key and firefly boxes.
    step(6 * 60);
    EXPECT_TRUE(Interface::panelsShown);
    EXPECT_EQ(panel->itemBoxes.size(), 3u);
    EXPECT_FLOAT_EQ(panel->orbPanel->getPositionY(), 254);
    // Moving puts them away.
    hold(3); // D, her right
    step(10);
    releaseAll();
    EXPECT_FALSE(Interface::panelsShown);
    step(90);
    EXPECT_FLOAT_EQ(panel->orbPanel->getPositionY(), 326);
    EXPECT_TRUE(panel->itemBoxes.empty());
}

// Shows and hides at any moment (inside the slides and the dip too), hers and called outright, on
// frames of 4 to 50 ms: each rest panel lies between its two places at every frame, stands only on
// one of them when still, and settles on the one last asked for.
TEST_F(HudRunTest, TheRestPanelsKeepToTheirTwoPlacesWhateverTheTimingOfShowAndHide) {
    ASSERT_TRUE(enterForest());
    Interface* panel = hud->getPanel();
    const float hidden = Interface::kHiddenPanelY, shown = Interface::kShownPanelY;
    std::string fault;
    auto check = [&](const char* name, Sprite* p) {
        const float y = p->getPositionY();
        if (y < shown || y > hidden)
            fault = std::string(name) + " at y " + std::to_string(y);
        else if (!p->getActionByTag(Interface::kSlideTag) && y != shown && y != hidden)
            fault = std::string(name) + " still at y " + std::to_string(y);
    };
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 draw(seed);
        auto frame = [&] {
            const float dt = float(std::uniform_int_distribution<int>(4, 50)(draw)) / 1000;
            director()->mainLoop(dt);
            check("orb panel", panel->orbPanel);
            check("skill panel", panel->skillPanel);
            return dt;
        };
        auto frames = [&](int n) {
            for (int i = 0; i < n && fault.empty(); ++i)
                frame();
        };
        auto wait = [&](float seconds) {
            for (float t = 0; t < seconds && fault.empty();)
                t += frame();
        };
        for (int cycle = 0; cycle < 60 && fault.empty(); ++cycle) {
            const int what = std::uniform_int_distribution<int>(0, 9)(draw);
            if (what < 3) {
                Interface::show();
            } else if (what < 5) {
                Interface::hide();
            } else if (what < 8) {
                // She crouches a moment: she puts them away herself, and brings them back 5 s later.
                hold(Key::DownArrow);
                frames(std::uniform_int_distribution<int>(1, 6)(draw));
                release(Key::DownArrow);
            } else {
                const int k = std::uniform_int_distribution<int>(0, 3)(draw);
                what == 8 ? panel->playOrbObtained(k) : panel->playSkillObtained(k);
            }
            wait(std::uniform_real_distribution<float>(0, 1.5f)(draw));
        }
        ASSERT_EQ(fault, "") << "seed " << seed;

        // Busy long enough for any dip and slide to end: put away. Still again: shown.
        hold(Key::DownArrow);
        wait(5);
        release(Key::DownArrow);
        EXPECT_FALSE(Interface::panelsShown);
        EXPECT_EQ(panel->orbPanel->getPositionY(), hidden) << "seed " << seed;
        EXPECT_EQ(panel->skillPanel->getPositionY(), hidden) << "seed " << seed;
        wait(6.5f);
        ASSERT_EQ(fault, "") << "seed " << seed;
        EXPECT_TRUE(Interface::panelsShown);
        EXPECT_EQ(panel->orbPanel->getPositionY(), shown) << "seed " << seed;
        EXPECT_EQ(panel->skillPanel->getPositionY(), shown) << "seed " << seed;
    }
}

TEST_F(HudRunTest, AnObtainedOrbLightsTheRoomForAMoment) {
    ASSERT_TRUE(enterForest());
    LightingShader* lighting = run->map->currentRoom->lighting;
    ASSERT_NE(lighting, nullptr);
    auto uiLights = [lighting] {
        return std::count_if(lighting->lights.begin(), lighting->lights.end(),
                             [](const LightSource* light) { return light->sheetName == "UI"; });
    };
    hud->getPanel()->playOrbObtained(1);
    EXPECT_EQ(Inventory::getItemCount(ItemOrb, 1), 1);
    EXPECT_EQ(uiLights(), 1);
    step(150);
    EXPECT_EQ(uiLights(), 0);
}

TEST_F(HudRunTest, PromptRowsShowAndHideOnTheRunsHud) {
    ASSERT_TRUE(enterForest());
    const ssize_t before = hud->getChildrenCount();
    hud->showActionPrompts({{InputAction::Ok, "Ok"}, {InputAction::Back, "Back"}});
    EXPECT_EQ(hud->getChildrenCount(), before + 2);
    step(40);
    hud->hideActionPrompts();
    step(40);
    EXPECT_EQ(hud->getChildrenCount(), before);
}

TEST_F(HudRunTest, TheMapsTitleFadesInAndAway) {
    ASSERT_TRUE(enterForest());
    const ssize_t before = hud->getChildrenCount();
    run->showMapTitle();
    ASSERT_EQ(hud->getChildrenCount(), before + 1);
    CustomLabel* title = nullptr;
    for (Node* child : hud->getChildren())
        if ((title = dynamic_cast<CustomLabel*>(child))) break;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Bramble Forest");
    step(100);
    EXPECT_EQ(title->getOpacity(), 255);
    step(150);
    EXPECT_EQ(hud->getChildrenCount(), before);
}

} // namespace

namespace {

// Every node of the tree under `node` in the order the visit draws them.
void drawOrder(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible()) return;
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        drawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        drawOrder(children[i], out);
}

} // namespace

TEST_F(HudRunTest, TheSnowFallsUnderTheHud) {
    run = startZone("snow");
    ASSERT_NE(run, nullptr);
    step(60);
    std::vector<Node*> order;
    drawOrder(director()->getRunningScene(), order);
    auto at = [&](auto match) { return std::find_if(order.begin(), order.end(), match) - order.begin(); };
    const auto hudAt = at([&](Node* n) { return n == run->hud; });
    const auto lastSnow = std::find_if(order.rbegin(), order.rend(),
                                       [](Node* n) { return dynamic_cast<ParticleSystem*>(n) != nullptr; });
    ASSERT_NE(lastSnow, order.rend());
    ASSERT_LT(hudAt, static_cast<long>(order.size()));
    EXPECT_LT(order.rend() - lastSnow - 1, hudAt);
}
