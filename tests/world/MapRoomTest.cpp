// A small map file loaded into rooms: what the map reads, which objects the factory builds, the
// registry as rooms are entered and left, the heroine's placement, saved state across room
// changes, deferred removal, culling, weather, and the one-way blocks against a mover.
#include "WorldFixtures.h"
#include "support/TempFolder.h"

#include "objects/OnewayUpbloc.h"
#include "physics/Collider.h"
#include "shell/AppDelegate.h"
#include "core/ResourceArchives.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "effects/LightingShader.h"
#include "ui/Inventory.h"
#include "ui/RuneLanguage.h"
#include "world/ObjectRegistry.h"
#include "world/Rain.h"
#include "world/RainImpacts.h"
#include "world/Snow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

// Writes a three-room map, put together from plain dictionaries, to a plist in a temporary folder,
// loads it through GameMap and checks what the map, its rooms and the object registry hold
// afterwards. The helpers object(), block() and room() make the dictionaries, fixtureMap() joins
// them, and load() turns the file into a running map. A test changes the file or the static
// start-data flag before load(), enters rooms after it and lets frames pass with step(). The
// registry, the item counts and the weather flag are shared state outside the map, so outcomes are
// read there too. The last three tests work without a loaded map.
USING_NS_CC;
using namespace world_test;

namespace {

// A test object that keeps one number in its saved entry.
class Counter final : public GameObject {
public:
    // The id is set after init() and names the saved entry: id 42 is stored under "Object_42". The
    // result is autoreleased, so whoever puts it in a room's list must retain it first.
    static Counter* create(int objectId) {
        auto* c = new Counter();
        c->init();
        c->id = objectId;
        c->autorelease();
        return c;
    }
    void saveState(ValueMap& dict) override { savedStateEntry(dict)["Count"] = count; }
    // Without an entry the current count stays as it is. An entry that exists must hold "Count",
    // because at() throws on a missing key.
    void loadState(ValueMap& dict) override {
        if (const ValueMap* entry = loadedStateEntry(dict)) count = entry->at("Count").asInt();
    }
    int count = 0;
};

// A mover that, like the heroine going up, lets itself through the blocks crossed upward.
class Climber final : public GameObject {
public:
    // Autoreleased like the other test objects; the collider is left to the test, which has to set
    // the position first and sync afterwards.
    static Climber* create() {
        auto* c = new Climber();
        c->init();
        c->autorelease();
        return c;
    }
    // The answer is written into the contact that is passed in, so the first touch and the later
    // ones both have to give it; otherwise the block would turn solid halfway through.
    void onCollisionEnter(ContactInfo& c) override { pass(c); }
    void onCollisionStay(ContactInfo& c) override { pass(c); }
    bool goingUp = true;

private:
    // Takes colliderB as the other side of the contact and asks for its tag, so walls and other
    // kinds of block still stop a climber. With goingUp false the flag is left alone and the block
    // stays solid.
    void pass(ContactInfo& c) {
        if (goingUp && c.colliderB->hasTag("OneWayUpBloc")) c.ignore = true;
    }
};

// The extra keys come in by value, so the caller's map is untouched. The five common keys are
// written last and win over the same keys in "more". Positions are strings such as "{100,30}", the
// form cocos2d parses into a Vec2.
ValueMap object(const std::string& type, const std::string& editor, int id, const std::string& position,
                ValueMap more = {}) {
    more["Type"] = type;
    more["EditorName"] = editor;
    more["ID"] = id;
    more["ZDepth"] = 3;
    more["Position"] = position;
    return more;
}

// The editor name is the same for each of these blocks; "BlocType" and "InitialID" make the
// difference. Sizes are counted in tiles of 12 pixels: a "TiledSize" of "{3,1}" becomes a collider
// of 36 by 12.
ValueMap block(const std::string& blocType, int initialId, int id, const std::string& position,
               const std::string& size) {
    return object("Editable", "bloc", id, position,
                  {{"BlocType", Value(blocType)},
                   {"InitialID", Value(initialId)},
                   {"TiledSize", Value(size)},
                   {"TileSize", Value("{12,12}")},
                   {"TiledTileName", Value("house_" + blocType)},
                   {"TilesIDs", Value("1-1-1")},
                   {"NewMethod", Value(true)}});
}

// The keys "Object_0", "Object_1" and so on come from the place in the vector, not from the
// object's "ID", while saved state is keyed by the ID. ValueMap is unordered, so tests look
// objects up by ID and don't count on a build order.
ValueMap room(int id, const std::string& music, const std::string& meteo, std::vector<ValueMap> objects) {
    ValueMap r;
    r["RoomID"] = id;
    r["BGM"] = ValueMap{{"BackgroundMusic", Value(music)}, {"BackgroundMusicVolume", Value(0.5)}};
    // Entering a room made here starts at scale 1.5 and eases to 1, so a test that wants the final
    // scale has to run the tween first.
    r["Camera"] = ValueMap{{"CameraZoomFrom", Value(1.5)}, {"CameraZoomTo", Value(1.0)}};
    r["Meteo"] = ValueMap{{"Meteo", Value(meteo)}, {"MeteoIntensity", Value(0.7)}};
    r["Light"] = ValueMap{{"GlobalLight", Value("no")}, {"GlobalLightIntensity", Value(1.0)}};
    ValueMap list;
    for (size_t i = 0; i < objects.size(); ++i)
        list["Object_" + std::to_string(i)] = objects[i];
    r["Objects"] = list;
    return r;
}

// IDs differ across the three rooms, which lets a registry lookup by ID tell which room is
// present: 101 to 109 and 7 for the first, 9 for the second, 11 for the third.
ValueMap fixtureMap() {
    ValueMap map;
    map["Metadata"] = ValueMap{{"MapName", Value("fixture.plist")}};
    map["BGM"] = ValueMap{{"BackgroundMusic", Value("x-Home")}};
    map["Camera"] = ValueMap{};
    map["Meteo"] = ValueMap{};
    // No "Light": the map still loads.
    map["NeededTilesSpriteSheets"] = ValueVector{Value("house"), Value("garden")};
    // Tile sets and decoration sets share the name "house" but expand differently: a tile set
    // gives three sheets, a decoration set one with the ending "Deco".
    map["NeededDecosSpriteSheets"] = ValueVector{Value("house")};
    map["Player"] = ValueMap{{"RoomID", Value(1)},      {"Position", Value("{10,20}")},
                             {"EggBlue", Value(false)}, {"EggRed", Value(true)},
                             {"ClothLvl", Value(3)},    {"RingLvl", Value(2)},
                             {"SwordLvl", Value(1)},    {"Life", Value(4)}};
    ValueMap rooms;
    // Ten entries, of which eight become objects, since the two camera limits only describe an
    // area. Blocks 101 to 103 differ by "InitialID": 1 is a full square, 2 a slope, and 6 a slope
    // kind without a collider.
    rooms["Room_1"] =
        room(1, "", "rain",
             {block("bloc", 1, 101, "{100,30}", "{3,1}"), block("bloc", 2, 102, "{150,42}", "{1,1}"),
              block("bloc", 6, 103, "{160,42}", "{1,1}"), block("blocuni", 0, 104, "{200,60}", "{3,1}"),
              block("rope", 0, 105, "{250,80}", "{1,4}"),
              object("Scalable", "bloc_down", 106, "{300,60}", {{"TiledSize", Value("{2,1}")}}),
              object("Scalable", "camera_limits", 107, "{240,135}", {{"SpriteSize", Value("{-480,-270}")}}),
              object("Scalable", "camera_limits", 108, "{600,100}", {{"SpriteSize", Value("{-200,-400}")}}),
              object("MapTP", "repop_area", 7, "{60,40}"), object("Ennemi", "bat", 109, "{90,90}")});
    rooms["Room_2"] = room(2, "x-Forest", "snow", {object("MapTP", "repop_area", 9, "{400,100}")});
    // A room without its camera and light blocks still loads, unzoomed and lit.
    ValueMap bare = room(3, "", "no", {object("MapTP", "repop_area", 11, "{40,40}")});
    bare.erase("Camera");
    bare.erase("Light");
    rooms["Room_3"] = bare;
    map["Rooms"] = rooms;
    return map;
}

// Leaves loading to the test, so that the file and the flags can still be changed after SetUp().
// The heroine and her companion are plain GameObjects, enough for placement to be checked without
// their own behaviour.
class MapRoomTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A new FileUtils has to exist before the folders are set: the order belongs to the
        // instance and would be lost with the old one. The sheet loaded next is looked up with
        // these settings.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
        // A folder of this test's own: tests run in parallel processes and must not share the file.
        path = folder.path() + "fixture.plist";
        ASSERT_TRUE(FileUtils::getInstance()->writeToFile(fixtureMap(), path));
        // A static flag that outlives a single test. It is put back here and in TearDown(),
        // because some tests switch it off.
        GameMap::applyMapStartData = true;
        camera = Camera2D::create();
        camera->retain();
        player = GameObject::create();
        // The height matters: placing her at a marker puts her centre half of these 32 pixels
        // above the marker's bottom line.
        player->objectSize = Size(16, 32);
        companion = GameObject::create();
        companion->setName("Plimbo");
    }
    // The map is null in tests that never call load(). It is unloaded and released before the
    // camera, since it keeps a pointer to it, and the base class cleans up last.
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
    TempFolder folder;
    // Heroine, companion and camera are handed over before the test enters a room, because
    // entering places the first two and sets up the third. The retain() is matched by the release
    // in TearDown(), which knows one map, so call this once per test.
    GameMap* load() {
        map = GameMap::create(path);
        map->retain();
        map->onEnter(); // as if in the running scene: its update and zoom tween run
        map->player = player;
        map->companion = companion;
        map->camera = camera;
        map->loadSheetTextures();
        return map;
    }
    // Counts by type, not by class or name. An object can carry several types and is then found
    // under each: "bloc_down" answers to both "OneWayBloc" and "OneWayDownBloc".
    static int count(const std::string& type) { return int(ObjectRegistry::findObjectsByType(type).size()); }

    std::string path;
    GameMap* map = nullptr;
    Camera2D* camera = nullptr;
    GameObject* player = nullptr;
    GameObject* companion = nullptr;
};

} // namespace

TEST_F(MapRoomTest, ReadsMetadataSheetsAndTheStartBlock) {
    // The counts are global and loading adds the start items to them, so leftovers would show up
    // among the owned items below.
    itemCounts.clear();
    load();
    EXPECT_EQ(map->getMapName(), "fixture.plist");
    EXPECT_EQ(map->repopRoomId, -1);
    EXPECT_EQ(map->repopObjectId, -1);
    EXPECT_EQ(map->rooms.size(), 3u);
    // Each tile set is expanded to "_bloc", "_blocuni" and "_rope" in the order of the file, then
    // the decoration set follows: 2 x 3 + 1 = 7 names.
    EXPECT_EQ(map->neededSheets,
              (std::vector<std::string>{"house_bloc", "house_blocuni", "house_rope", "garden_bloc",
                                        "garden_blocuni", "garden_rope", "houseDeco"}));
    EXPECT_EQ(map->startRoomId, 1);
    EXPECT_EQ(map->startPosition, Vec2(10, 20));
    EXPECT_EQ(map->startLife, 4);
    // Owned now: the red egg (index 3), the first tunic and sword, tunics up to "ClothLvl" and rings
    // up to "RingLvl"; nothing else.
    std::map<std::string, int> owned;
    // Entries with a count of zero may be present in the table; they are skipped so that only
    // owned items are compared.
    for (const auto& item : itemCounts)
        if (item.second) owned.insert(item);
    // "ClothLvl" 3 gives tunique0 to tunique2 and "RingLvl" 2 gives ring0 and ring1. "EggBlue" is
    // false and leaves no entry.
    EXPECT_EQ(owned, (std::map<std::string, int>{{"egg_red", 1}, {"tunique0", 1}, {"sword0", 1}, {"tunique1", 1},
                                                 {"tunique2", 1}, {"ring0", 1}, {"ring1", 1}}));
    // The start block of the fixture has no key for runes, yet every one is expected to be
    // available after loading.
    for (bool rune : runeAvailable)
        EXPECT_TRUE(rune);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("house_bloc_0001.png"), nullptr);
}

TEST_F(MapRoomTest, WithoutStartDataOrWithoutAFileTheMapStillLoads) {
    // Must come before load(), which is where the start block would be applied.
    GameMap::applyMapStartData = false;
    load();
    // The block is not applied: its start room stays unset. Where the map starts is read all the
    // same, as the place she is put back at when a saved place is missing; nothing of the block is
    // given.
    EXPECT_EQ(map->startRoomId, -1);
    EXPECT_EQ(map->fallbackRoomId, 1);
    EXPECT_EQ(map->fallbackPosition, cocos2d::Vec2(10, 20));
    for (const auto& item : itemCounts)
        EXPECT_EQ(item.second, 0) << item.first;

    // An unreadable file gives a map without rooms instead of null, and entering a room it doesn't
    // have leaves the current room null.
    GameMap* missing = GameMap::create("no_such_map.plist");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->rooms.empty());
    missing->enterRoom(0);
    EXPECT_EQ(missing->currentRoom, nullptr);
}

TEST_F(MapRoomTest, EnteringBuildsTheRoomThroughTheFactory) {
    load();
    map->enterRoom(1);
    GameRoom* first = map->currentRoom;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->built);
    EXPECT_EQ(first->objects.size(), 8u); // limits are no objects
    EXPECT_EQ(count("Bat"), 1);
    EXPECT_EQ(count("Wall"), 1);
    EXPECT_EQ(count("Diago"), 2);
    EXPECT_EQ(count("OneWayBloc"), 2);
    EXPECT_EQ(count("TwoWayUpDownBloc"), 1);
    EXPECT_EQ(count("Rope"), 1);
    EXPECT_EQ(count("RepopArea"), 1);

    GameObject* slope = ObjectRegistry::findObjectById(102);
    ASSERT_NE(slope->collider, nullptr);
    EXPECT_EQ(slope->collider->getName(), "Sol");
    EXPECT_EQ(slope->slopeFactor, 1.0f);
    // The object is still built and counted as "Diago" above; it just has nothing to collide with.
    EXPECT_EQ(ObjectRegistry::findObjectById(103)->collider, nullptr); // an unknown slope kind
    GameObject* square = ObjectRegistry::findObjectById(101);
    EXPECT_EQ(square->collider->getSize(), Vec2(36, 12));
    GameObject* rope = ObjectRegistry::findObjectById(105);
    // Four tiles of 12 make the height of 48, while the width is 10, narrower than a tile. The
    // trigger's centre lies one pixel above the object's own y of 80.
    EXPECT_EQ(rope->triggerCollider->getSize(), Vec2(10, 48));
    EXPECT_EQ(rope->triggerCollider->getPosition(), Vec2(250, 81));
    GameObject* down = ObjectRegistry::findObjectById(106);
    EXPECT_EQ(down->getName(), "OneWayDownBloc");
    EXPECT_EQ(down->types, (std::vector<std::string>{"OneWayBloc", "OneWayDownBloc"}));
    // This object has no "TileSize" in its data; two tiles still come out as 24 by 12.
    EXPECT_EQ(down->collider->getSize(), Vec2(24, 12));
    EXPECT_EQ(square->roomId, 1);

    // Camera limits: the bounding box of both objects, handed to the camera with the zoom.
    EXPECT_EQ(first->getCameraLimits(), Rect(0, -100, 700, 300));
    EXPECT_EQ(camera->bounds, Rect(0, -100, 700, 300));
    EXPECT_EQ(camera->layer, first);
    EXPECT_EQ(map->getScale(), 1.5f);
    // The zoom keeps the centre of a 480 by 270 view in place: 240 x (1.5 - 1) = 120 and 135 x
    // (1.5 - 1) = 67.5.
    EXPECT_EQ(map->getPosition(), Vec2(120, 67.5f));
    step(62); // the tween skips its first frame's time
    EXPECT_NEAR(map->getScale(), 1.0f, 1e-4f);
    EXPECT_NEAR(camera->zoom, 1.0f, 1e-4f);
    EXPECT_EQ(LayersGesture::current, first);
}

TEST_F(MapRoomTest, LeavingTakesObjectsOutOfTheRegistryAndReturningBringsThemBack) {
    load();
    map->enterRoom(1);
    GameRoom* first = map->currentRoom;
    // A copy of the pointers, to be compared after the return: a rebuilt room would hold other
    // objects.
    std::vector<GameObject*> built = first->objects;
    map->enterRoomAt(2, 9);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(ObjectRegistry::findObjectById(101), nullptr);
    // The room still owns its objects while it is hidden; they are only gone from the registry.
    EXPECT_NE(first->findObjectByName("RepopArea"), nullptr);
    // The marker's centre is at y 100 and its bottom line at 100 - 24 = 76. Half the heroine's
    // height above that is 92, and a thousandth is added on top.
    GameObject* marker = ObjectRegistry::findObjectById(9);
    ASSERT_NE(marker, nullptr);
    // Feet on the marker's bottom line: 48 px tall marker, 32 px tall heroine.
    EXPECT_FLOAT_EQ(player->getObjectPosition().y, 100 + 16 - 24 + 0.001f);
    EXPECT_EQ(companion->getObjectPosition(), player->getObjectPosition() + Vec2(16, -22));
    // No frame has run since the room was entered, so the camera is put on her directly and
    // doesn't have to travel there.
    EXPECT_EQ(camera->position, player->getObjectPosition());

    map->enterRoom(1);
    EXPECT_EQ(first->objects, built); // not built again
    EXPECT_NE(std::find(built.begin(), built.end(), ObjectRegistry::findObjectById(101)), built.end());
    // One wall, not two: coming back registers the same object once.
    EXPECT_EQ(count("Wall"), 1);
    EXPECT_EQ(ObjectRegistry::findObjectById(9), nullptr);
}

TEST_F(MapRoomTest, SavedStateSurvivesRoomChanges) {
    load();
    map->enterRoom(1);
    GameRoom* first = map->currentRoom;
    Counter* counter = Counter::create(42);
    counter->retain(); // the room's own reference, as the factory takes
    first->objects.push_back(counter);
    counter->count = 3;

    ValueMap progress;
    // The room writes into the map's own part of the progress. The path to a value is map name,
    // room key, object key, then the object's own key, as the long lookup below follows it.
    first->saveState(progress["fixture.plist"].asValueMap());
    EXPECT_EQ(progress["fixture.plist"]
                  .asValueMap()["Room_1"]
                  .asValueMap()["Object_42"]
                  .asValueMap()["Count"]
                  .asInt(),
              3);
    map->enterRoom(2);
    // Changed after saving, so that a 3 further down can only have come from the saved entry.
    counter->count = 9;
    map->currentRoom->saveState(progress["fixture.plist"].asValueMap()); // a room without saved objects
    EXPECT_EQ(progress["fixture.plist"].asValueMap().count("Room_2"), 1u);
    map->enterRoom(1);
    // This call takes the whole progress and finds the map's part itself, unlike the room's
    // saveState() and loadState(), which are given that part.
    map->loadCurrentRoomState(progress);
    EXPECT_EQ(counter->count, 3);
    ValueMap empty;
    first->loadState(empty); // no entry: nobody is asked
    EXPECT_EQ(counter->count, 3);
}

TEST_F(MapRoomTest, MarkedObjectsGoAtTheNextMapUpdate) {
    load();
    map->enterRoom(1);
    GameObject* a = ObjectRegistry::findObjectById(101);
    GameObject* b = ObjectRegistry::findObjectById(104);
    a->markedForRemoval = b->markedForRemoval = true;
    // Marking alone removes nothing, so this size still includes both objects. After step() the
    // pointers a and b are no longer used; the lookup goes by ID.
    size_t before = map->currentRoom->objects.size();
    step();
    EXPECT_EQ(ObjectRegistry::findObjectById(101), nullptr);
    EXPECT_EQ(ObjectRegistry::findObjectById(104), nullptr);
    EXPECT_EQ(map->currentRoom->objects.size(), before - 2);
}

TEST_F(MapRoomTest, WeatherFollowsTheRoom) {
    GameMap::applyMapStartData = false;
    load();
    map->enterRoom(1);
    ASSERT_NE(map->rainBack, nullptr);
    ASSERT_NE(map->rainFront, nullptr);
    ASSERT_NE(map->rainImpacts, nullptr);
    EXPECT_EQ(map->rainBack->getParent(), map);
    // The two rain layers are children of the map on either side of the room, the back one at -50
    // with drops scaled to 0.6 and the front one at 50 at full size.
    EXPECT_EQ(map->rainBack->getLocalZOrder(), -50);
    EXPECT_EQ(map->rainFront->getLocalZOrder(), 50);
    EXPECT_TRUE(map->rainBack->isActive() && map->rainFront->isActive() && map->rainImpacts->active);
    EXPECT_EQ(map->rainFront->dropScale, 1.0f);
    EXPECT_EQ(map->rainBack->dropScale, 0.6f);
    EXPECT_TRUE(WeatherLayer::rainActive);
    EXPECT_EQ(map->snowFront, nullptr);

    // A scripted scene stops the rain and starts it again.
    map->setRainActive(false);
    EXPECT_FALSE(map->rainFront->isActive() || map->rainFront->isVisible() || map->rainImpacts->active);
    EXPECT_FALSE(WeatherLayer::rainActive);
    map->setRainActive(true);
    EXPECT_TRUE(map->rainFront->isActive() && map->rainImpacts->active && WeatherLayer::rainActive);

    Rain* front = map->rainFront;
    // An extra reference keeps the layer alive once the map drops it, so its parent and state can
    // still be read after the room change.
    front->retain();
    map->enterRoom(2);
    EXPECT_EQ(front->getParent(), nullptr);
    EXPECT_FALSE(front->isActive());
    front->release();
    EXPECT_EQ(map->rainFront, nullptr);
    EXPECT_EQ(map->rainImpacts, nullptr);
    EXPECT_FALSE(WeatherLayer::rainActive);
    ASSERT_NE(map->snowFront, nullptr);
    EXPECT_TRUE(map->snowBack->isActive() && map->snowFront->isActive());

    map->enterRoom(3);
    // Room 2 was entered with a zoom of 1.5 and no frame has run since, so a room without a camera
    // block must reset the scale itself.
    EXPECT_EQ(map->getScale(), 1.0f);
    EXPECT_EQ(map->snowFront, nullptr);
    EXPECT_EQ(map->snowBack, nullptr);
    EXPECT_FALSE(LightingShader::passEnabled);
    EXPECT_EQ(ObjectRegistry::findObjectById(11)->getName(), "RepopArea");
}

TEST_F(MapRoomTest, TheMapAndItsRoomsSpellTheirConstantWeatherKeysApart) {
    // The map says "MeteoConstant"/"WindConstant", a room "ConstantMeteo"/"ConstantWind"; each
    // reads only its own spelling. A wind direction outside the three known keeps the wind kind.
    const ValueMap weather{{"Meteo", Value("snow")},        {"WindDirection", Value("left")},
                           {"MeteoConstant", Value(true)},  {"WindConstant", Value(true)},
                           {"ConstantMeteo", Value(false)}, {"ConstantWind", Value(false)}};
    // Both spellings are given with opposite values, so reading the wrong one would turn the
    // result around. The rooms below do the same with the roles swapped.
    ValueMap data = fixtureMap();
    data["Meteo"] = weather;
    ValueMap& second = data["Rooms"].asValueMap()["Room_2"].asValueMap();
    second["Meteo"] = ValueMap{{"Meteo", Value("rain")},          {"MeteoIntensity", Value(0.5)},
                               {"WindDirection", Value("right")}, {"ConstantMeteo", Value(true)},
                               {"ConstantWind", Value(true)},     {"MeteoConstant", Value(false)},
                               {"WindConstant", Value(false)}};
    data["Rooms"].asValueMap()["Room_3"].asValueMap()["Meteo"] =
        ValueMap{{"Meteo", Value("fog")}, {"WindDirection", Value("up")}};
    // Replaces the file written in SetUp() and therefore has to come before load().
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(data, path));
    GameMap::applyMapStartData = false;
    load();
    EXPECT_TRUE(map->meteoConstant);
    EXPECT_TRUE(map->windConstant);
    EXPECT_EQ(map->meteoKind, MeteoSnow);
    EXPECT_EQ(map->windKind, WindLeft);

    map->enterRoom(2);
    GameRoom* room = map->currentRoom;
    EXPECT_TRUE(room->meteoConstant);
    EXPECT_TRUE(room->windConstant);
    EXPECT_EQ(room->meteoKind, MeteoRain);
    EXPECT_EQ(room->windKind, WindRight);
    ASSERT_NE(map->rainFront, nullptr);

    map->enterRoom(3);
    room = map->currentRoom;
    // The map's own constant flag is true, but a room that doesn't name the key stays false: it
    // isn't inherited. An unknown weather such as "fog" counts as none, which also takes the rain
    // of room 2 away.
    EXPECT_FALSE(room->meteoConstant);
    EXPECT_EQ(room->meteoKind, MeteoNone);
    EXPECT_EQ(room->windKind, WindNo);
    EXPECT_EQ(map->rainFront, nullptr);
}

TEST_F(MapRoomTest, FirefliesCoverTheCameraLimitsInSquaresOfTwoHundred) {
    // The limits reach from 0 to 450 and from 0 to 150: 225 and 75 are the centre, and the
    // negative size counts by its magnitude. The squares give 4 x 2 = 8 fireflies.
    ValueMap data =
        room(5, "", "no",
             {object("Scalable", "camera_limits", 1, "{225,75}", {{"SpriteSize", Value("{-450,-150}")}})});
    data["Others"] = ValueMap{{"Lucioles", Value(true)}};
    GameRoom* r = GameRoom::create(data);
    r->buildRoom();
    EXPECT_TRUE(r->built);
    EXPECT_EQ(r->getCameraLimits(), Rect(0, 0, 450, 150));
    // i = 0 .. 3 (3 < 450 / 200 + 1), j = 0, 1 (1 < 150 / 200 + 1).
    EXPECT_EQ(std::count_if(r->objects.begin(), r->objects.end(),
                            [](GameObject* o) { return o->getName() == "LucioleDeco"; }),
              8);
}

// The margins shrink with the zoom: at 2 the 320 across become 160, so 170 is out and 150 is in.
// Object size and camera position are zero, so the coordinates are the distances themselves.
TEST(RoomCulling, MarginsOfThreeHundredTwentyByOneHundredEighty) {
    struct Case {
        Vec2 object;
        float zoom;
        bool out;
    } cases[] = {{Vec2(330, 0), 1, true},  {Vec2(310, 0), 1, false}, {Vec2(170, 0), 2, true},
                 {Vec2(150, 0), 2, false}, {Vec2(0, -190), 1, true}, {Vec2(0, 170), 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(GameRoom::outOfView(c.object, Size::ZERO, Vec2::ZERO, c.zoom), c.out)
            << c.object.x << "," << c.object.y;
}

TEST_F(MapRoomTest, OneWayBlocksAreSolidUnlessTheMoverLetsItselfThrough) {
    ValueMap data = object("Scalable", "bloc_up", 1, "{100,20}", {{"TiledSize", Value("{3,1}")}});
    OnewayUpbloc* up = OnewayUpbloc::create(data);
    // Creating the block doesn't suffice for the physics; the collider has to be brought to the
    // object's position before something moves against it.
    up->syncPosition();
    EXPECT_EQ(up->types, (std::vector<std::string>{"OneWayBloc", "OneWayUpBloc"}));
    EXPECT_FALSE(up->cullable);
    EXPECT_TRUE(up->oneWayFlags[OnewayBloc::kPassableUp]);
    EXPECT_EQ(up->collider->getSize(), Vec2(36, 12));

    GameObject* mover = GameObject::create();
    mover->setObjectPosition(Vec2(100, 33));
    mover->setCollider(Collider::create(12, 12, "hero", "Body", mover));
    mover->syncPosition();
    // The block's top is at 20 + 6 = 26. Going down 2 would put the mover's lower edge at 25, so
    // it is set back to rest with its centre at 26 + 6 = 32.
    PhysicEngine::getInstance()->moveObject(mover, Vec2(0, -2)); // lands on top
    EXPECT_EQ(mover->getObjectPosition(), Vec2(100, 32));

    Climber* climber = Climber::create();
    climber->setObjectPosition(Vec2(100, 6));
    climber->setCollider(Collider::create(12, 12, "climber", "Body", climber));
    climber->syncPosition();
    // Its upper edge goes from 12 to 16, past the block's bottom at 14. The contact is ignored, so
    // the full move to y 10 stands.
    PhysicEngine::getInstance()->moveObject(climber, Vec2(0, 4)); // from below, through the block
    EXPECT_EQ(climber->getObjectPosition(), Vec2(100, 10));
    Climber* stopped = Climber::create(); // the same move without letting itself through is pushed back
    stopped->goingUp = false;
    stopped->setObjectPosition(Vec2(60, 6));
    stopped->setCollider(Collider::create(12, 12, "stopped", "Body", stopped));
    stopped->syncPosition();
    // The block is moved to x 60, where it spans 42 to 78, clear of the two earlier movers at x
    // 100. It needs a new sync for its collider to follow.
    up->setObjectPosition(Vec2(60, 20));
    up->syncPosition();
    PhysicEngine::getInstance()->moveObject(stopped, Vec2(0, 4));
    // The same move as the climber's, but the upper edge is held at the block's bottom: 14 - 6 =
    // 8.
    EXPECT_EQ(stopped->getObjectPosition(), Vec2(60, 8));
}
