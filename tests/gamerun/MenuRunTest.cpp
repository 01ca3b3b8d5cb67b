// The pause and death menus in a real run: pausing stops the world and resuming goes on from the
// same state; saving from the pause menu says what the write did; dying shows the death menu and
// continuing brings her back with full life on the map's respawn marker; quitting ends the run in
// full, so a second run starts in the same process as the first did.
#include "GameRunFixture.h"

#include "core/SaveSlots.h"
#include "core/SceneOrder.h"
#include "effects/CustomLabel.h"
#include "effects/ParticlesFX.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "ui/DeathMenu.h"
#include "ui/GameHUD.h"
#include "ui/Inventory.h"
#include "ui/Lexicom.h"
#include "ui/MenuPause.h"
#include "ui/Musicom.h"
#include "ui/StartMenu.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

USING_NS_CC;

namespace {

class MenuRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    // The forest with her landed and in control.
    Brambleway* forestRun() {
        if (!heroineInControl("forest")) return nullptr;
        Interface::heartContainers = 5;
        Interface::life = 10;
        return run;
    }
    MenuPause* pauseMenu() {
        Scene* scene = director()->getRunningScene();
        return scene ? childOf<MenuPause>(scene) : nullptr;
    }
    MenuPause* openPause() {
        press(Key::Escape);
        step();
        return pauseMenu();
    }
    // Steps until the condition holds, at most `frames` frames.
    template <class Condition> bool stepUntil(Condition condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            step();
        }
        return condition();
    }
    static std::string panelText(Node* panel) {
        auto* text = panel ? dynamic_cast<CustomLabel*>(panel->getChildByTag(49)) : nullptr;
        return text ? text->getString() : std::string();
    }

    TempFolder folder;
};

TEST_F(MenuRunTest, PauseStopsTheWorldAndResumeGoesOnFromTheSameState) {
    Brambleway* run = forestRun();
    ASSERT_NE(run, nullptr);
    Scene* game = director()->getRunningScene();
    // She walks right; the key stays held through the pause.
    hold(Key::RightArrow);
    step(20);
    MenuPause* menu = openPause();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(director()->getRunningScene(), game);

    std::map<GameObject*, Vec2> at;
    for (GameObject* object : GameObject::allObjects)
        if (object->body) at[object] = object->getPosition();
    ASSERT_TRUE(at.count(run->player));
    EXPECT_TRUE(run->player->paused);
    step(120);
    for (const auto& [object, position] : at) {
        EXPECT_EQ(object->getPosition(), position) << object->getName();
    }

    // Resumed at the end of the frame that read the key: nothing of the world has run since.
    hold(Key::Escape);
    step();
    release(Key::Escape);
    EXPECT_EQ(director()->getRunningScene(), game);
    EXPECT_FALSE(run->player->paused);
    EXPECT_EQ(run->player->getPosition(), at[run->player]);
    // The world runs again: she walks on from where she stood.
    step(20);
    EXPECT_GT(run->player->getPositionX(), at[run->player].x);
}

TEST_F(MenuRunTest, SavingFromThePauseMenuSaysWhetherTheSlotWasWritten) {
    Brambleway* run = forestRun();
    ASSERT_NE(run, nullptr);
    const std::string slot = saveSlotPath(currentSaveSlot);
    const auto saveThroughMenu = [&](MenuPause* menu) {
        press(Key::P);
        EXPECT_TRUE(menu->isSavePanelOpen());
        EXPECT_NE(menu->getChildByTag(MenuPause::kSaveConfirmTag), nullptr);
        step(30); // the answer is read 0.4 s after the panel opens
        press(Key::L);
        step(45); // written 0.6 s after the answer
        return panelText(menu->getChildByTag(MenuPause::kSavedTag));
    };

    MenuPause* menu = openPause();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isSaveAllowed());
    EXPECT_EQ(saveThroughMenu(menu), "Game saved !");
    ASSERT_TRUE(FileUtils::getInstance()->isFileExist(slot));
    const ValueMap saved = loadSaveSlot(currentSaveSlot);
    EXPECT_EQ(saved.at("Player").asValueMap().at("Life").asInt(), 10);
    ASSERT_TRUE(stepUntil([&] { return menu->isActive(); }, 200));
    EXPECT_EQ(menu->getChildByTag(MenuPause::kSavedTag), nullptr);

    // The folder turns read-only (root ignores the mode: a full folder in the way of the temporary
    // file stops the write there too). The next save fails and the slot keeps the first save.
    Interface::life = 4;
    std::filesystem::create_directories(saveSlotTempPath(currentSaveSlot) + "/held");
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string failed = saveThroughMenu(menu);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(failed, "Save failed !");
    EXPECT_EQ(loadSaveSlot(currentSaveSlot), saved);
    EXPECT_TRUE(stepUntil([&] { return menu->isActive(); }, 200));
}

TEST_F(MenuRunTest, DeathShowsTheMenuAndContinueRespawnsOnTheMarkerWithFullLife) {
    Brambleway* run = forestRun();
    ASSERT_NE(run, nullptr);
    PlayerObject* heroine = run->player;
    Inventory::setItemCount(ItemPurse, 0, 37);
    Interface::life = 0;
    heroine->die();
    auto* menu = dynamic_cast<DeathMenu*>(run->getChildByTag(DeathMenu::kTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), SceneOrder::kDeathMenu);

    // Keys during the fade-in and the death sequence are not read.
    press(Key::L);
    ASSERT_TRUE(stepUntil([&] { return menu->isInputEnabled(); }, 400));
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 18); // half of 37, no better tunic
    ASSERT_NE(menu->getBurst(), nullptr);
    EXPECT_EQ(menu->getBurst()->getParticles().size(), 10u);
    // Down and Up move the highlight round the four entries; Continue is the first.
    press(Key::DownArrow);
    EXPECT_EQ(menu->getSelectedIndex(), 1);
    press(Key::UpArrow);
    press(Key::UpArrow);
    EXPECT_EQ(menu->getSelectedIndex(), 3);
    press(Key::DownArrow);
    EXPECT_EQ(menu->getSelectedIndex(), 0);
    press(Key::L);

    // The panel fades (0.5 s), the overlay covers (1 s), she is put back, the overlay clears (1 s).
    step(100);
    EXPECT_EQ(run->getChildByTag(DeathMenu::kTag), nullptr);
    EXPECT_EQ(Interface::life, 10);
    GameObject* marker = ObjectRegistry::findObjectById(run->map->repopObjectId);
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(heroine->getPositionX(), marker->getPositionX(), 1.0f);
    step(80);
    EXPECT_FALSE(run->fadeOverlay->isVisible());
    EXPECT_TRUE(heroine->controllable);
    EXPECT_TRUE(heroine->collider->enabled);
    EXPECT_TRUE(heroine->triggerCollider->enabled);
    EXPECT_FALSE(heroine->paused);
}

TEST_F(MenuRunTest, ARespawnMarkerThatIsNotThereLeavesHerAtHerOwnRespawnPoint) {
    // The test zone starts her in its respawn room, on the ground she landed on.
    ASSERT_TRUE(heroineInControl("QuickTest"));
    PlayerObject* heroine = run->player;
    ASSERT_NE(heroine->getRespawnAnchor(), nullptr);
    const int ground = heroine->getRespawnAnchor()->id;
    const Vec2 safe = heroine->getRespawnAnchor()->getPosition() + heroine->getRespawnPoint() + Vec2(0, 1);
    GameMap* before = run->map;
    run->map->repopObjectId = 987654; // no object of the map has it
    heroine->setObjectPosition(safe + Vec2(200, 120));
    run->respawnPlayer();
    EXPECT_NE(run->map, before); // the respawn map was loaded again
    // Her ground is the reloaded map's object of the same id, not the one that went with the old map.
    ASSERT_NE(heroine->getRespawnAnchor(), nullptr);
    EXPECT_EQ(heroine->getRespawnAnchor()->id, ground);
    EXPECT_NE(std::find(GameObject::allObjects.begin(), GameObject::allObjects.end(), heroine->getRespawnAnchor()),
              GameObject::allObjects.end());
    EXPECT_NEAR(heroine->getPositionX(), safe.x, 1.0f);
    EXPECT_FALSE(heroine->paused);
}

TEST_F(MenuRunTest, TheCrystalRevivesHerWithoutTheMenu) {
    Brambleway* run = forestRun();
    ASSERT_NE(run, nullptr);
    Inventory::setItemCount(ItemCrystal, 0, 1);
    Interface::life = 0;
    run->player->die();
    ASSERT_NE(run->getChildByTag(DeathMenu::kTag), nullptr);
    step(60 * 7);
    EXPECT_EQ(run->getChildByTag(DeathMenu::kTag), nullptr);
    EXPECT_EQ(Inventory::getItemCount(ItemCrystal, 0), 0);
    EXPECT_EQ(Interface::life, 5); // one half heart per heart container
    EXPECT_TRUE(run->player->controllable);
}

TEST_F(MenuRunTest, QuitToTheTitleEndsTheRunAndASecondRunStartsClean) {
    Brambleway* run = forestRun();
    ASSERT_NE(run, nullptr);
    Scene* game = director()->getRunningScene();
    game->retain();
    MenuPause* menu = openPause();
    ASSERT_NE(menu, nullptr);
    press(Key::O);
    EXPECT_TRUE(menu->isQuitPanelOpen());
    step(30);
    press(Key::K); // Back closes the question
    EXPECT_FALSE(menu->isQuitPanelOpen());
    press(Key::O);
    step(30);
    press(Key::L);
    step(100);

    EXPECT_NE(director()->getRunningScene(), game);
    EXPECT_NE(childOf<StartMenu>(director()->getRunningScene()), nullptr);
    EXPECT_TRUE(GameObject::allObjects.empty());
    EXPECT_EQ(Brambleway::current, nullptr);
    EXPECT_TRUE(GameController::controllers.empty());
    EXPECT_EQ(GameHUD::existing(), nullptr) << "the next run makes its own HUD";
    EXPECT_FALSE(Lexicom::hasInstance());
    // Nothing but this test holds the old game scene: it is not left paused under the new one.
    EXPECT_EQ(game->getReferenceCount(), 1u);
    EXPECT_TRUE(game->getChildren().empty());
    game->release();

    Scene* again = Game::createScene("forest");
    director()->replaceScene(again);
    Brambleway* second = runUntilMapEntered(gameOf(again));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Brambleway::current, second);
    int heroines = 0;
    for (GameObject* object : GameObject::allObjects)
        if (object->getName() == "Player") ++heroines;
    EXPECT_EQ(heroines, 1);
    EXPECT_EQ(ObjectRegistry::findObjectByName("Player"), second->player);
    EXPECT_EQ(GameHUD::existing(), second->hud);
    ASSERT_NE(Musicom::getInstance(), nullptr);
    EXPECT_EQ(Musicom::getInstance()->getParent(), second->hud);
}

} // namespace
