// The game scene: "-test" opens the level selection, a chosen zone starts a run on its map, and a
// saved run continues from its slot with the same items and life.
#include "GameRunFixture.h"

#include "events/StartingGame.h"
#include "input/FakeInputDevice.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "player/Plimbo.h"
#include "shell/Game.h"
#include "shell/Preloading.h"
#include "core/SaveSlots.h"
#include "ui/Interface.h"
#include "ui/Inventory.h"
#include "ui/LevelSelection.h"
#include "world/GameRoom.h"
#include "world/SpriteBackgrounds.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

USING_NS_CC;

namespace {

using Code = EventKeyboard::KeyCode;

class GameSceneTest : public GameRunTest {
protected:
    void press(Code code) {
        EventDispatcher::getInstance()->dispatchKeyEvent(code, true);
        EventDispatcher::getInstance()->dispatchKeyEvent(code, false);
    }
};

TEST_F(GameSceneTest, TestOptionShowsTheLevelSelectionAndArrowsWrap) {
    EXPECT_EQ(AppDelegate::chooseFirstScene("-test"), FirstScene::LevelSelection);
    Scene* scene = Game::createSelectionScene();
    director()->runWithScene(scene);
    step(2);
    LevelSelection* selection = childOf<LevelSelection>(gameOf(scene));
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->thumbnails.size(), 21u);
    EXPECT_EQ(selection->glow->getPosition(), Vec2(40, 243));

    press(Code::KEY_UP_ARROW); // 0 - 6 wraps to 15
    EXPECT_EQ(selection->cursor, 15);
    press(Code::KEY_RIGHT_ARROW);
    press(Code::KEY_DOWN_ARROW); // 16 + 6 wraps to 1
    EXPECT_EQ(selection->cursor, 1);
    press(Code::KEY_LEFT_ARROW);
    press(Code::KEY_LEFT_ARROW);
    EXPECT_EQ(selection->cursor, 20);
    EXPECT_EQ(selection->glow->getPosition(), LevelSelection::thumbnailPosition(20));
    press(Code::KEY_SPACE);
    EXPECT_EQ(selection->cursor, 20);
}

TEST_F(GameSceneTest, ChoosingAZoneStartsARunOnItsMapAtTheStartPoint) {
    Scene* scene = Game::createSelectionScene();
    director()->runWithScene(scene);
    step(2);
    Game* game = gameOf(scene);
    press(Code::KEY_LEFT_ARROW); // "QuickTest"
    press(Code::KEY_ENTER);
    press(Code::KEY_ENTER); // ignored: the listener is gone
    step(20);
    EXPECT_NE(childOf<LevelSelection>(game), nullptr); // still fading
    step(20);
    EXPECT_EQ(childOf<LevelSelection>(game), nullptr);

    Brambleway* run = runUntilMapEntered(game);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(Brambleway::current, run);
    EXPECT_EQ(run->map->getFileName(), "QuickTest.plist");
    // Placed from the map's own start block: that room, straight under the start position.
    EXPECT_EQ(run->map->currentRoom->roomId, run->map->startRoomId);
    EXPECT_FLOAT_EQ(run->player->getPosition().x, run->map->startPosition.x);
    EXPECT_LE(run->player->getPosition().y, run->map->startPosition.y);
    EXPECT_FALSE(GameMap::applyMapStartData);
    // Every animation the preload names was built from frames of the preloaded sheets.
    for (const std::string& name : Preloading::animationNames()) {
        Animation* animation = AnimationCache::getInstance()->getAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        EXPECT_GT(animation->getFrames().size(), 0) << name;
    }
}

TEST_F(GameSceneTest, TheHeroineDropsInAtTheStartPointAndGetsControlBack) {
    Scene* scene = Game::createScene("QuickTest");
    director()->runWithScene(scene);
    Brambleway* run = runUntilMapEntered(gameOf(scene));
    ASSERT_NE(run, nullptr);
    auto* start = dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->player, run->player);

    // Let her stand first, as after a map change, then drop her in from the start point.
    step(120);
    start->arrived = false;
    start->playPlayerArrival();
    PlayerObject* heroine = run->player;
    EXPECT_EQ(heroine->getPosition(), start->getPosition());
    EXPECT_FALSE(heroine->controllable);

    float lastY = heroine->getPosition().y;
    int frames = 0;
    while (!start->arrived && frames < 600) {
        step();
        ++frames;
        EXPECT_LE(lastY - heroine->getPosition().y, StartingGame::kSinkSpeed + 0.01f);
        lastY = heroine->getPosition().y;
    }
    ASSERT_TRUE(start->arrived);
    EXPECT_GT(frames, 60); // 96 px at half a pixel a frame
    EXPECT_FLOAT_EQ(heroine->body->getMaxVelocity().y, StartingGame::kFallSpeed);
    step(120); // the landing show
    EXPECT_TRUE(heroine->controllable);
    EXPECT_GT(start->glow->getOpacity(), 70);
}

TEST_F(GameSceneTest, ASavedRunContinuesWithTheSameItemsLifeAndCompanion) {
    const int slot = 1;
    FileUtils::getInstance()->removeFile(saveSlotPath(slot));

    Scene* first = Game::createScene("new1");
    director()->runWithScene(first);
    Brambleway* run = runUntilMapEntered(gameOf(first));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(currentSaveSlot, slot);
    EXPECT_EQ(run->map->getFileName(), "maison.plist");
    EXPECT_FLOAT_EQ(run->player->getPosition().x, 380);
    EXPECT_EQ(itemCounts["sword0"], 1);
    ASSERT_NE(run->companion, nullptr);
    EXPECT_EQ(ObjectRegistry::findObjectByName("Plimbo"), run->companion);
    EXPECT_EQ(run->companion->player, run->player);
    run->companion->disappeared = true;

    Inventory::addItem(ItemPurse, 0, 37);
    Inventory::setItemCount(ItemKey, 0, 2);
    Interface::setHeartContainers(5);
    Interface::life = 7;
    run->storeProgress();
    run->saveGame();

    // A fresh process state, then the slot continued.
    director()->reset();
    destroyListedObjects();
    resetRunState();
    Scene* second = Game::createScene("continue1");
    director()->runWithScene(second);
    Brambleway* again = runUntilMapEntered(gameOf(second));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->map->getFileName(), "maison.plist");
    EXPECT_EQ(itemCounts["bourse"], 37);
    EXPECT_EQ(itemCounts["key"], 2);
    EXPECT_EQ(Interface::life, 7);
    EXPECT_EQ(Interface::heartContainers, 5);
    // The run went on at the house's respawn point.
    EXPECT_EQ(again->map->currentRoom->roomId, 0);
    // The companion that vanished stays gone, keeping to the heroine's side.
    ASSERT_NE(again->companion, nullptr);
    EXPECT_TRUE(again->companion->disappeared);
    EXPECT_FALSE(again->companion->getSprite()->isVisible());
    step();
    EXPECT_FLOAT_EQ(std::fabs(again->companion->getObjectPosition().x - again->player->getObjectPosition().x),
                    18);
}

TEST_F(GameSceneTest, HoldingUpInTheBeamLiftsHerBackToTheLibrary) {
    constexpr int kUpArrow = 73;
    FakeInputDevice device;
    platform::InputDevice::setCurrent(&device);
    struct Unplug {
        ~Unplug() { platform::InputDevice::setCurrent(nullptr); }
    } unplug;
    Scene* scene = Game::createScene("QuickTest");
    director()->runWithScene(scene);
    Brambleway* run = runUntilMapEntered(gameOf(scene));
    ASSERT_NE(run, nullptr);
    auto* start = dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
    ASSERT_NE(start, nullptr);
    PlayerObject* heroine = run->player;
    step(240); // landed, the show over, control back
    ASSERT_TRUE(heroine->controllable);

    // Standing in the beam shows the prompt on the HUD.
    EXPECT_TRUE(start->prompt.isShown());
    ASSERT_NE(start->prompt.node(), nullptr);
    EXPECT_EQ(start->prompt.node()->getParent(), run->hud);

    // Up held half a second or less does nothing; a little longer lifts her.
    device.keysDown.insert(kUpArrow);
    step(28);
    EXPECT_TRUE(heroine->controllable);
    step(5);
    device.keysDown.clear();
    EXPECT_FALSE(heroine->controllable);
    EXPECT_TRUE(heroine->inCutscene);
    EXPECT_FALSE(start->prompt.isShown());
    const float y = heroine->getPosition().y;
    step(60);
    EXPECT_NEAR(heroine->getPosition().y - y, 30, 1); // half a pixel a frame

    // 3.5 s after the lift the screen covers and the library is entered at its start point.
    step(150 + 90 + 5);
    ASSERT_NE(run->map, nullptr);
    EXPECT_EQ(run->map->getFileName(), Brambleway::kLibraryMap);
    ASSERT_NE(run->map->currentRoom, nullptr);
    EXPECT_EQ(run->map->currentRoom->roomId, Brambleway::kLibraryRoom);
    auto* library = dynamic_cast<StartingGame*>(ObjectRegistry::findObjectByName("StartingGame"));
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library, start);
    EXPECT_FALSE(library->arrived); // her arrival plays there
    EXPECT_FALSE(heroine->controllable);
    EXPECT_EQ(run->progress.count("QuickTest.plist"), 1u); // the zone's state was kept
    step(600);
    EXPECT_TRUE(library->arrived);
    EXPECT_TRUE(heroine->controllable);
}

// Leaving a map drops its backdrop from the texture cache; coming back restores the same decoded
// pictures instead of reading them out of the archive again.
TEST_F(GameSceneTest, ComingBackToAMapReusesItsDecodedBackdrop) {
    Scene* scene = Game::createScene("forest");
    director()->runWithScene(scene);
    Brambleway* run = runUntilMapEntered(gameOf(scene));
    ASSERT_NE(run, nullptr);
    TextureCache* textures = director()->getTextureCache();
    const std::string backdropFile = SpriteBackgrounds::frameFile("foresta", 0);
    Texture2D* backdrop = textures->getTextureForKey(backdropFile);
    ASSERT_NE(backdrop, nullptr);

    run->enterLibraryAtStart();
    step();
    EXPECT_EQ(run->map->getFileName(), Brambleway::kLibraryMap);
    EXPECT_EQ(textures->getTextureForKey(backdropFile), nullptr) << "not held while the library shows";

    run->unloadMap();
    run->loadMap("forest.plist");
    ASSERT_NE(run->map, nullptr);
    run->map->enterRoom(0);
    step();
    ASSERT_NE(run->map->background, nullptr);
    EXPECT_EQ(textures->getTextureForKey(backdropFile), backdrop) << "the same picture, not decoded again";

    // After a purge the spares are gone: the picture is read again (kept alive here to compare).
    backdrop->retain();
    run->unloadMap();
    director()->purgeCachedData();
    run->loadMap("forest.plist");
    run->map->enterRoom(0);
    Texture2D* reread = textures->getTextureForKey(backdropFile);
    EXPECT_NE(reread, backdrop);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getPixels(), backdrop->getPixels());
    backdrop->release();
}

// Every zone of the level selection opens on a map where she lands on solid ground at her start.
class ZoneStartTest : public GameSceneTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ZoneStartTest, SheStandsOnGroundInTheFirstRoom) {
    Scene* scene = Game::createScene(GetParam());
    director()->runWithScene(scene);
    Brambleway* run = runUntilMapEntered(gameOf(scene));
    ASSERT_NE(run, nullptr);
    // Only the ground is asked about here: a creature's shot or touch would push her aside.
    std::vector<GameObject*> creatures;
    for (GameObject* o : GameObject::allObjects)
        if (o->isType("Ennemi")) creatures.push_back(o);
    for (GameObject* o : creatures)
        o->deactivate();
    const Vec2 start = run->player->getPosition();
    step(180);
    const Vec2 at = run->player->getPosition();
    EXPECT_TRUE(run->player->body->grounded) << at.x << "," << at.y;
    EXPECT_FLOAT_EQ(at.x, start.x);
    EXPECT_LE(at.y, start.y);
    EXPECT_GT(at.y, 0); // landed on the floor under her, not through it
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneStartTest, ::testing::ValuesIn(LevelSelection::zoneNameList()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The catacombs' room shows all three layers of its forest backdrop, read out of the archive up to
// the last picture of each layer, and reading them logs no missing picture.
TEST_F(GameSceneTest, ARoomBackdropIsReadWholeWithoutAFalseAlarm) {
    testing::internal::CaptureStderr();
    Scene* scene = Game::createScene("jardin");
    director()->runWithScene(scene);
    Brambleway* run = runUntilMapEntered(gameOf(scene));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(run, nullptr);
    SpriteBackgrounds* backdrop = run->map->background;
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getBackgroundName(), "forest");
    for (int layer = 0; layer < SpriteBackgrounds::kLayers; ++layer) {
        Node* panels = backdrop->getChildByTag(layer);
        ASSERT_NE(panels, nullptr) << layer;
        EXPECT_FALSE(panels->getChildren().empty()) << layer;
    }
    Animation* swaying = AnimationCache::getInstance()->getAnimation("forestb");
    ASSERT_NE(swaying, nullptr);
    EXPECT_EQ(swaying->getFrames().size(), 2u);
    EXPECT_EQ(log.find("backgrounds.dat holds no readable"), std::string::npos) << log;
}

} // namespace
