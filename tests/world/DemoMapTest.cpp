// The demo maps of the resource tree, loaded and walked through room by room as a game run does:
// blocks, slopes, platforms and the rope built, the parallax background shared across doors, the
// painted room picture dropped and read again, the camera limits of each room.
#include "WorldFixtures.h"

#include "shell/AppDelegate.h"
#include "core/ResourceArchives.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"
#include "physics/Collider.h"
#include "world/Rain.h"
#include "world/Snow.h"
#include "world/SpriteBackgrounds.h"

#include <gtest/gtest.h>

USING_NS_CC;
using namespace world_test;

namespace {

class DemoMapTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
        GameMap::applyMapStartData = false;
        camera = Camera2D::create();
        camera->retain();
    }
    void TearDown() override {
        if (map) {
            map->unload();
            map->onExit();
            map->release();
        }
        camera->release();
        GameMap::applyMapStartData = true;
        WorldTest::TearDown();
    }
    void load(const std::string& name) {
        map = GameMap::create(name);
        map->retain();
        map->onEnter();
        map->camera = camera;
        map->loadSheetTextures();
    }
    static int count(const std::string& type) { return int(ObjectRegistry::findObjectsByType(type).size()); }

    GameMap* map = nullptr;
    Camera2D* camera = nullptr;
};

} // namespace

TEST_F(DemoMapTest, TheForestRoomsBuildTheirPiecesBackgroundAndPicture) {
    load("forest.plist");
    ASSERT_EQ(map->rooms.size(), 4u); // the glade, the hollow, the ledge and the guardian's passage
    EXPECT_EQ(map->repopRoomId, 1); // a continue sets her down in the hollow, where the book does

    map->enterRoomAt(0, 1);
    EXPECT_GE(count("Wall"), 3);
    EXPECT_EQ(count("Diago"), 2);
    EXPECT_EQ(count("TwoWayUpDownBloc"), 2); // the platform and the rope's top
    EXPECT_EQ(count("OneWayUpBloc"), 1);
    EXPECT_EQ(count("OneWayDownBloc"), 1);
    EXPECT_EQ(count("Rope"), 1);
    ASSERT_NE(map->background, nullptr);
    EXPECT_EQ(map->background->getChildrenCount(), 3);
    SpriteBackgrounds* forest = map->background;
    // Layer "b" has two frames: its panels play them.
    EXPECT_EQ(forest->getChildByTag(1)->getChildren().at(0)->getNumberOfRunningActions(), 1);
    EXPECT_EQ(forest->getChildByTag(0)->getChildren().at(0)->getNumberOfRunningActions(), 0);
    // The grid's limits: the whole room.
    EXPECT_EQ(camera->bounds, Rect(0, 0, 936, 276));

    map->enterRoomAt(1, 2);
    EXPECT_EQ(map->background, forest); // the same background across the door
    EXPECT_EQ(camera->bounds, Rect(24, 0, 600, 276));
    EXPECT_EQ(map->getScale(), 1.25f);
    EXPECT_EQ(count("RoomDeco"), 1);
    EXPECT_NE(Director::getInstance()->getTextureCache()->getTextureForKey("hollow_roots.png"), nullptr);
    ASSERT_NE(map->rainFront, nullptr); // the hollow's rain
    EXPECT_GT(map->rainFront->dropCount, 0);

    map->enterRoomAt(2, 10);
    EXPECT_EQ(count("RoomDeco"), 0);
    EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey("hollow_roots.png"), nullptr);
    EXPECT_GE(count("Diago"), 2); // the slanted ceiling

    map->enterRoomAt(1, 9);
    ASSERT_EQ(count("RoomDeco"), 1);
    GameObject* deco = ObjectRegistry::findObjectsByType("RoomDeco")[0];
    ASSERT_NE(deco->getSprite(), nullptr);
    EXPECT_EQ(deco->getSprite()->getPosition(), Vec2(300, 150));
    EXPECT_NE(deco->getSprite()->getParent(), nullptr);
}

TEST_F(DemoMapTest, TheHouseMapBuildsBothRooms) {
    load("maison.plist");
    for (int id : {0, 1}) {
        map->enterRoom(id);
        ASSERT_NE(map->currentRoom, nullptr) << id;
        EXPECT_GT(count("Wall"), 0) << id;
        EXPECT_EQ(count("RepopArea"), id == 0 ? 1 : 0);
        EXPECT_GT(map->currentRoom->getCameraLimits().size.width, 0) << id;
    }
    // The garden (room 1, entered last) stands under the forest's sky, not against black.
    ASSERT_NE(map->background, nullptr);
    EXPECT_EQ(map->background->getBackgroundName(), "forest");
}

TEST_F(DemoMapTest, TheWeatherAndWaterZonesBuildTheirs) {
    load("swamp.plist");
    map->enterRoomAt(0, 1);
    ASSERT_NE(map->rainFront, nullptr);
    // 768 x 276 at intensity 8: 130 drops in front, dealt into two columns and two rows of cells,
    // 32 each.
    EXPECT_EQ(map->rainFront->dropCount, 128);
    EXPECT_EQ(count("DropImpact"), 2);
    map->unload();
    map->onExit();
    map->release();

    load("snow.plist");
    map->enterRoomAt(0, 1);
    ASSERT_NE(map->snowFront, nullptr);
    EXPECT_GT(map->snowFront->particles->getParticleCount(), 0);
    map->unload();
    map->onExit();
    map->release();

    load("waterpalace.plist");
    map->enterRoomAt(0, 1);
    ASSERT_EQ(count("WaterSurface"), 1);
    EXPECT_EQ(count("Water"), 2);
    GameObject* surface = ObjectRegistry::findObjectsByType("WaterSurface").front();
    EXPECT_EQ(surface->triggerCollider->getRect(), Rect(168, 48.5f, 144, 9));
}
