// The HUD in a real run on the forest: the run's HUD layer holds the panel, the hearts follow a
// blob's touch and a heal, the item boxes open on pick-ups and on a rest, the prompt rows show and
// hide, and the map's title fades in and away.
#include "GameRunFixture.h"

#include "core/GameRandom.h"
#include "core/SceneOrder.h"
#include "effects/CustomLabel.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "enemies/AcidBlob.h"
#include "input/InputBinding.h"
#include "player/PlayerObject.h"
#include "support/DrawOrder.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/MenuPause.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"
#include "world/WeatherLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <typeinfo>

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
    EXPECT_EQ(hud->getLocalZOrder(), SceneOrder::kHud);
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

bool inTree(Node* node, Node* root) {
    for (; node; node = node->getParent())
        if (node == root) return true;
    return false;
}

// The texels of a sprite's picture that are neither clear nor opaque: where the room under it shows
// through, the weather falling behind reads as falling on it.
int seeThroughTexels(Sprite* sprite) {
    Texture2D* texture = sprite->getTexture();
    const Rect rect = sprite->getTextureRect();
    const int width = texture->getPixelsWide();
    const std::vector<unsigned char>& pixels = texture->getPixels();
    int count = 0;
    for (int y = int(rect.getMinY()); y < int(rect.getMaxY()); ++y)
        for (int x = int(rect.getMinX()); x < int(rect.getMaxX()); ++x) {
            const unsigned char alpha = pixels.at((size_t(y) * size_t(width) + size_t(x)) * 4 + 3);
            if (alpha != 0 && alpha != 255) ++count;
        }
    return count;
}

} // namespace

// Over the forest's rainy hollow and its snowy ledge, entered by their doors: with the rest panels,
// an item box, a row of prompts and the map's title on the HUD, every node the visit draws of the
// room (its background, its weather behind and in front, its objects) comes before every node of the
// HUD. The pause menu draws its still of the game before any node of its own, and the death menu
// comes after the HUD.
TEST_F(HudRunTest, TheHudItsPromptsAndTheMenusAreDrawnOverEveryLayerOfTheRoomWeatherIncluded) {
    ASSERT_TRUE(enterForest());
    struct Room {
        int room, door;
        const char* weather;
    };
    for (const Room& r : {Room{1, 2, "rain"}, Room{2, 10, "snow"}}) {
        SCOPED_TRACE(r.weather);
        run->goToMap("", r.room, r.door);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        Interface::show();
        Interface::addItem(ItemPurse, 0, 1);
        hud->showActionPrompts({{InputAction::Ok, "Ok"}, {InputAction::Back, "Back"}});
        run->showMapTitle();
        step(60);

        const std::vector<Node*> order = drawOrder(director()->getRunningScene());
        long lastOfRoom = -1, firstOfHud = -1;
        int weatherInFront = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (inTree(order[i], run->map)) lastOfRoom = long(i);
            if (firstOfHud < 0 && inTree(order[i], run->hud)) firstOfHud = long(i);
            if (dynamic_cast<WeatherLayer*>(order[i]) && order[i]->getLocalZOrder() > 0) ++weatherInFront;
        }
        ASSERT_EQ(weatherInFront, 1) << "the " << r.weather << " in front of the room is not drawn";
        ASSERT_GE(lastOfRoom, 0);
        ASSERT_GE(firstOfHud, 0);
        EXPECT_LT(lastOfRoom, firstOfHud)
            << "a " << typeid(*order[size_t(lastOfRoom)]).name() << " of the room is drawn over the HUD";
        for (Node* shown : {static_cast<Node*>(hud->getPanel()->orbPanel),
                            static_cast<Node*>(hud->getPanel()->itemBoxes.at(0))})
            EXPECT_NE(std::find(order.begin(), order.end(), shown), order.end()) << "a panel is not drawn";
        // What the HUD lays over the room hides it.
        Interface* panel = hud->getPanel();
        for (Sprite* shown : {panel->orbPanel, static_cast<Sprite*>(panel->skillPanel->getChildren().at(0)),
                              static_cast<Sprite*>(panel->itemBoxes.at(0))})
            EXPECT_EQ(seeThroughTexels(shown), 0) << "the room shows through a panel of the HUD";
        hud->hideActionPrompts();
    }

    // The pause menu: a scene of its own, over a still of the game.
    press(Key::Escape);
    step();
    Scene* paused = director()->getRunningScene();
    auto* menu = childOf<MenuPause>(paused);
    auto* still = childOf<RenderTexture>(paused);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(still, nullptr);
    const std::vector<Node*> pausedOrder = drawOrder(paused);
    const auto stillAt = std::find(pausedOrder.begin(), pausedOrder.end(), still->getSprite());
    ASSERT_NE(stillAt, pausedOrder.end()) << "the pause menu shows no still of the game";
    for (auto node = pausedOrder.begin(); node != stillAt; ++node)
        EXPECT_FALSE(inTree(*node, menu) && *node != menu)
            << "a node of the pause menu is drawn under its still";
    press(Key::Escape);
    ASSERT_TRUE(stepUntil([&] { return director()->getRunningScene() != paused; }, 120));

    // The death menu, over the HUD.
    Interface::life = 0;
    run->player->die();
    step();
    Node* death = run->getChildByTag(DeathMenu::kTag);
    ASSERT_NE(death, nullptr);
    const std::vector<Node*> deathOrder = drawOrder(director()->getRunningScene());
    const auto deathAt = std::find(deathOrder.begin(), deathOrder.end(), death);
    ASSERT_NE(deathAt, deathOrder.end());
    for (auto node = deathAt; node != deathOrder.end(); ++node)
        EXPECT_FALSE(inTree(*node, run->map) || inTree(*node, run->hud))
            << "the room or the HUD is drawn over the death menu";
}
