// The story's scenes in real runs: the villain's capture of the companion once she carries the
// green egg, the first book's flight to the library's shelf, and the companion's ending in Eden
// through the credits and the monsters to the house.
#include "GameRunFixture.h"

#include "audio/SoundEngine.h"
#include "core/ItemKinds.h"
#include "effects/CustomLabel.h"
#include "events/ChooseBook.h"
#include "events/ChooseBookLauncher.h"
#include "events/FirstBookCS.h"
#include "events/KillPlimboEvent.h"
#include "events/PlimboEden.h"
#include "core/SharedSheets.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "ui/GameHUD.h"
#include "ui/Inventory.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

USING_NS_CC;

namespace {

class StoryScenesRunTest : public GameRunTest {
protected:
    Brambleway* settledRun(const std::string& zone) {
        Brambleway* started = startZone(zone);
        if (!started) return nullptr;
        stepUntil([&] { return started->player->controllable && started->player->body->grounded; }, 600);
        step(10);
        return started;
    }
    // She stands on the floor at x.
    void placeAt(Brambleway* run, float x) {
        run->player->setObjectPosition(Vec2(x, run->player->getPositionY()));
        run->player->syncPosition();
    }
    static bool showsText(Node* node, const std::string& text) {
        if (auto* label = dynamic_cast<CustomLabel*>(node))
            if (label->getString() == text) return true;
        for (Node* child : node->getChildren())
            if (showsText(child, text)) return true;
        return false;
    }
};

// The figure appears when the egg comes while she is in the room, waits in silence, and plays
// the capture when she stands in the area: the companion is gone, she is free again, the figure
// and its sheets go.
TEST_F(StoryScenesRunTest, CaptureFollowsTheGreenEggInTheSameRoom) {
    Brambleway* run = settledRun("eggs");
    ASSERT_NE(run, nullptr);
    auto* capture = dynamic_cast<KillPlimboEvent*>(ObjectRegistry::findObjectByName("KillPlimbo"));
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(capture->resourcesLoaded);
    EXPECT_EQ(capture->sprite, nullptr);

    Inventory::setItemCount(ItemEgg, 1, 1);
    step(2);
    EXPECT_TRUE(capture->resourcesLoaded);
    ASSERT_NE(capture->sprite, nullptr);
    EXPECT_EQ(SharedSheets::users("anguis_1"), 1);
    // Silent once the room's own fade-in is over.
    EXPECT_TRUE(stepUntil([] { return SoundEngine::getInstance()->musicFade == 0; }, 60 * 5));
    capture->trigger(); // not yet: she is out of the area, and nothing calls it for her
    placeAt(run, capture->getPositionX() - 60);
    ASSERT_TRUE(stepUntil([&] { return !capture->armed; }, 60));
    EXPECT_FALSE(run->player->controllable);
    ASSERT_TRUE(stepUntil([&] { return capture->done; }, 60 * 20));
    EXPECT_TRUE(run->companion->disappeared);
    EXPECT_TRUE(run->player->controllable);
    EXPECT_FALSE(capture->resourcesLoaded);
    EXPECT_EQ(SharedSheets::users("anguis_1"), 0);
    ValueMap saved;
    capture->saveState(saved);
    EXPECT_TRUE(saved[capture->savedStateKey()].asValueMap()["Done"].asBool());
}

// The first book rises and flies to the shelf while the shelf's books hide; 16 s later she is
// free, the shelf shows its books and the object the view followed has left the registry.
TEST_F(StoryScenesRunTest, FirstBookFliesToTheShelfOnce) {
    Brambleway* run = settledRun("biblioin");
    ASSERT_NE(run, nullptr);
    auto* scene = dynamic_cast<FirstBookCS*>(ObjectRegistry::findObjectByName("FirstBookCS"));
    auto* launcher = dynamic_cast<ChooseBookLauncher*>(ObjectRegistry::findObjectByName("ChooseBookLauncher"));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(launcher, nullptr);
    const size_t listed = GameObject::allObjects.size();
    // A slow follow an earlier scene left on does not hold the view back from the book.
    Camera2D::current->setSlowFollow(true);

    Inventory::setItemCount(ItemBook, 0, 1);
    step(2);
    EXPECT_FALSE(scene->armed);
    EXPECT_FALSE(run->player->controllable);
    ASSERT_NE(scene->book, nullptr);
    if (launcher->getBook()) {
        EXPECT_FALSE(launcher->getBook()->isVisible());
    }
    // The view follows the focus: still for 5 s, at the stand from 10 s to 11 s, back on her by
    // 16 s, when she is given back the view.
    GameObject* mark = ObjectRegistry::findObjectById(launcher->data["BooksPositionID"].asInt());
    ASSERT_NE(mark, nullptr);
    const Vec2 beside = mark->getPosition() + Vec2(-66, 0);
    const Vec2 her = run->player->getPosition();
    ASSERT_TRUE(stepUntil([&] { return scene->focus != nullptr; }, 90));
    GameObject* focus = scene->focus;
    const Vec2 from = focus->getPosition();
    step(60 * 4);
    EXPECT_EQ(focus->getPosition(), from);
    EXPECT_EQ(Camera2D::current->target, focus);
    EXPECT_FALSE(Camera2D::current->slowFollow);
    EXPECT_FALSE(Camera2D::current->easedFollow);
    step(60 * 5 + 30);
    EXPECT_LT(focus->getPosition().distance(beside), 0.5f);
    Vec2 last = focus->getPosition();
    ASSERT_TRUE(stepUntil([&] {
        if (scene->focus) last = scene->focus->getPosition();
        return scene->done;
    }, 60 * 9));
    EXPECT_LT(last.distance(her), 1.0f);
    EXPECT_TRUE(run->player->controllable);
    EXPECT_EQ(Camera2D::current->target, run->player);
    if (launcher->getBook()) {
        EXPECT_TRUE(launcher->getBook()->isVisible());
    }
    EXPECT_EQ(scene->focus, nullptr);
    step(2);
    EXPECT_EQ(GameObject::allObjects.size(), listed);
}

// A later book or an orb in the bag: the scene never plays; without them it does.
TEST_F(StoryScenesRunTest, FirstBookStaysStillOnceFurtherOn) {
    Brambleway* run = settledRun("biblioin");
    ASSERT_NE(run, nullptr);
    auto* scene = dynamic_cast<FirstBookCS*>(ObjectRegistry::findObjectByName("FirstBookCS"));
    ASSERT_NE(scene, nullptr);
    for (auto [category, index] : {std::pair{ItemBook, 1}, {ItemOrb, 0}, {ItemOrb, 1}}) {
        SCOPED_TRACE(index);
        Inventory::clearCounts();
        Inventory::setItemCount(ItemBook, 0, 1);
        Inventory::setItemCount(category, index, 1);
        step(30);
        EXPECT_TRUE(scene->armed);
        EXPECT_TRUE(run->player->controllable);
    }
    Inventory::clearCounts();
    Inventory::setItemCount(ItemBook, 0, 1);
    step(2);
    EXPECT_FALSE(scene->armed);
}

// In a room without the shelf's launcher the scene is a data error: logged and dropped, never a
// crash, and she keeps her controls.
TEST_F(StoryScenesRunTest, FirstBookWithoutAShelfIsDropped) {
    Brambleway* run = settledRun("QuickTest");
    ASSERT_NE(run, nullptr);
    ValueMap data{{"Position", Value("{200, 60}")}, {"ID", Value(900)}};
    FirstBookCS* scene = FirstBookCS::create(data);
    ASSERT_NE(scene, nullptr);
    Inventory::setItemCount(ItemBook, 0, 1);
    step(5);
    EXPECT_TRUE(scene->done);
    EXPECT_EQ(scene->book, nullptr);
    EXPECT_TRUE(run->player->controllable);
}

// Near the figure she walks up to 88 px short of it; the figure joins her, the real companion takes
// its place, the credits roll on the HUD, the monsters pass, and she is taken home.
TEST_F(StoryScenesRunTest, EdenEndingRollsTheCreditsAndGoesHome) {
    Brambleway* run = settledRun("eden");
    ASSERT_NE(run, nullptr);
    auto* figure = dynamic_cast<PlimboEden*>(ObjectRegistry::findObjectByName("PlimboEden"));
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(run->companion->disappeared);
    EXPECT_TRUE(figure->armed);

    // It bobs 10 px up and down on the spot, over and over.
    float low = figure->sprite->getPositionY(), high = low;
    for (int i = 0; i < 60 * 4; ++i) {
        step();
        low = std::min(low, figure->sprite->getPositionY());
        high = std::max(high, figure->sprite->getPositionY());
    }
    EXPECT_NEAR(high - low, 10, 0.5f);

    const float figureX = figure->getPositionX();
    placeAt(run, figureX - 200);
    ASSERT_TRUE(stepUntil([&] { return !figure->armed; }, 60));
    ASSERT_TRUE(stepUntil([&] { return !run->companion->disappeared; }, 60 * 15));
    EXPECT_NEAR(run->player->getPositionX(), figureX - 88, 2);
    EXPECT_FALSE(figure->sprite->isVisible());

    GameHUD* hud = GameHUD::existing();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(stepUntil([&] { return showsText(hud, "Story"); }, 60 * 40));
    EXPECT_TRUE(Camera2D::current->useSecondaryBounds);
    ASSERT_TRUE(stepUntil([&] { return showsText(hud, "Edited by"); }, 60 * 80));
    ASSERT_TRUE(stepUntil([&] { return run->getChildByTag(PlimboEden::kEndLayerTag) != nullptr; }, 60 * 15));
    ASSERT_TRUE(stepUntil([&] { return run->map && run->map->getFileName() == "maison2.plist"; }, 60 * 135));
}

} // namespace
