// The places the maps send her to, read from every built map: each one the game can send her to (a
// door's far side, a respawn point, a start point, a map's start, a pad, the house's open door)
// stands within its room's own extent with ground under it; and the damaged places the check is
// there for (far outside the room, over no floor, in a room without level pieces) are refused,
// each with what it refused.
#include "support/BuiltMaps.h"
#include "support/TempFolder.h"
#include "world/WorldFixtures.h"

#include "core/ResourceArchives.h"
#include "shell/AppDelegate.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

USING_NS_CC;
using namespace world_test;

namespace {

class PlacesToStandTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
        // The doors' pictures, by which the places on them are measured, as a run has them.
        loadSpriteSheetFromArchive("materials.dat", "materialsSpriteSheet");
        GameMap::applyMapStartData = false;
    }
    void TearDown() override {
        GameMap::applyMapStartData = true;
        WorldTest::TearDown();
    }
    // Every built map, by file name.
    static std::set<std::string> builtMaps() {
        std::set<std::string> names;
        for (const std::string& file : builtMapFiles()) names.insert(std::filesystem::path(file).filename().string());
        return names;
    }
    // The map read as the gate reads it, held by the test.
    GameMap* read(const std::string& name) {
        GameMap* map = GameMap::create(name);
        if (map) maps.pushBack(map);
        return map;
    }
    // Whether the place the landing asks for in the map stands; the reason when not.
    static ::testing::AssertionResult stands(const GameMap* map, int room, GameMap::Landing landing, int object) {
        Vec2 at;
        if (!map->askedSpot(room, landing, object, Vec2::ZERO, &at))
            return ::testing::AssertionFailure() << "not in the map's data";
        std::string why;
        if (!map->standsAt(landing == GameMap::Landing::MapStart ? map->fallbackRoomId : room, at, &why))
            return ::testing::AssertionFailure() << why;
        return ::testing::AssertionSuccess();
    }
    Vector<GameMap*> maps;
};

TEST_F(PlacesToStandTest, EveryPlaceTheMapsSendHerToStands) {
    const std::set<std::string> names = builtMaps();
    ASSERT_GT(names.size(), 10u);
    int doors = 0;
    for (const std::string& name : names) {
        GameMap* map = read(name);
        ASSERT_NE(map, nullptr) << name;
        if (map->hasFallbackStart()) {
            EXPECT_TRUE(stands(map, -1, GameMap::Landing::MapStart, -1)) << name << ", its start";
        }
        if (map->repopRoomId != -1 && map->repopMapName + ".plist" == name) {
            EXPECT_TRUE(stands(map, map->repopRoomId, GameMap::Landing::Object, map->repopObjectId))
                << name << ", its respawn point";
        }
        for (GameRoom* room : map->rooms) {
            Rect own;
            EXPECT_TRUE(room->ownExtent(&own)) << name << " room " << room->roomId << " has no level piece";
            Vec2 at;
            for (auto landing : {GameMap::Landing::StartPoint, GameMap::Landing::Teleporter, GameMap::Landing::OpenDoor}) {
                if (!map->askedSpot(room->roomId, landing, -1, Vec2::ZERO, &at)) continue;
                EXPECT_TRUE(stands(map, room->roomId, landing, -1))
                    << name << " room " << room->roomId << ", landing " << int(landing);
            }
            // Each door's far side, in its own map or another.
            for (const auto& entry : room->roomDictionary.at("Objects").asValueMap()) {
                const ValueMap& object = entry.second.asValueMap();
                if (!object.count("LinkedRoom") || !object.count("LinkedDoor")) continue;
                const int toRoom = object.at("LinkedRoom").asInt(), toDoor = object.at("LinkedDoor").asInt();
                if (toRoom < 0 || toDoor < 0) continue;
                const std::string linked = object.count("LinkedMap") ? object.at("LinkedMap").asString() : "";
                const GameMap* to = linked.empty() ? map : read(linked + ".plist");
                ASSERT_NE(to, nullptr) << name << " links to " << linked;
                EXPECT_TRUE(stands(to, toRoom, GameMap::Landing::Object, toDoor))
                    << name << " room " << room->roomId << " object " << object.at("ID").asInt() << " to "
                    << to->getFileName() << " room " << toRoom << " object " << toDoor;
                ++doors;
            }
        }
    }
    EXPECT_GT(doors, 20);
}

// A small room: a floor from x 0 to 240 at y 0..24, walls to y 120, a start point and a marker.
ValueMap piece(int id, const std::string& position, const std::string& tiles) {
    return ValueMap{{"Type", Value("Editable")},    {"EditorName", Value("bloc")}, {"BlocType", Value("bloc")},
                    {"InitialID", Value(1)},        {"Deco", Value(false)},        {"ID", Value(id)},
                    {"Position", Value(position)},  {"TiledSize", Value(tiles)}};
}

ValueMap marker(int id, const std::string& position) {
    return ValueMap{{"Type", Value("MapTP")}, {"EditorName", Value("repop_area")}, {"ID", Value(id)},
                    {"Position", Value(position)}};
}

TEST_F(PlacesToStandTest, APlaceOutOfTheRoomOrOverNoFloorIsRefusedWithWhy) {
    ValueMap objects{{"floor", Value(piece(1, "{120,12}", "{20,2}"))},
                     {"wall", Value(piece(2, "{6,72}", "{1,8}"))},
                     {"high", Value(piece(3, "{234,96}", "{1,4}"))}};
    const struct {
        const char* name;
        const char* position;
        const char* why; // empty: she stands there
    } cases[] = {
        {"on the floor", "{120,48}", ""},
        {"high over the floor, inside the room", "{60,110}", ""},
        {"on the room's lowest line, over nothing", "{120,0}", "nothing under"},
        {"far below", "{120,-900000}", "lies outside the room"},
        {"far to the side", "{999999,40}", "lies outside the room"},
        {"far above", "{120,900000}", "lies outside the room"},
        {"its feet inside the floor", "{120,36}", "inside a block"},
    };
    int id = 10;
    for (const auto& c : cases) objects["m" + std::to_string(id)] = Value(marker(id, c.position)), ++id;
    ValueMap room{{"RoomID", Value(0)}, {"Objects", Value(objects)}};
    ValueMap empty{{"RoomID", Value(1)}, {"Objects", Value(ValueMap{{"m", Value(marker(50, "{40,40}"))}})}};
    ValueMap data{{"Metadata", Value(ValueMap{{"MapName", Value("small")}})},
                  {"Rooms", Value(ValueMap{{"Room_0", Value(room)}, {"Room_1", Value(empty)}})}};
    TempFolder folder;
    const std::string path = folder.path() + "small.plist";
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(data, path));
    GameMap* map = read(path);
    ASSERT_NE(map, nullptr);

    id = 10;
    for (const auto& c : cases) {
        Vec2 at;
        ASSERT_TRUE(map->askedSpot(0, GameMap::Landing::Object, id++, Vec2::ZERO, &at)) << c.name;
        std::string why;
        const bool ok = map->standsAt(0, at, &why);
        EXPECT_EQ(ok, std::string(c.why).empty()) << c.name << ": " << why;
        if (!ok) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        }
    }
    // A room without a level piece has no place to stand; a map whose every place is refused lets
    // no way in, and says why.
    std::string why;
    EXPECT_FALSE(map->standsAt(1, Vec2(40, 40), &why));
    EXPECT_NE(why.find("no level piece"), std::string::npos) << why;
    EXPECT_FALSE(map->canLand(1, GameMap::Landing::Object, 50, false, &why));
    EXPECT_FALSE(map->canLand(0, GameMap::Landing::Object, 13, false, &why));
    EXPECT_NE(why.find("lies outside the room"), std::string::npos) << why;
    EXPECT_TRUE(map->canLand(0, GameMap::Landing::Object, 10, false, &why)) << why;
}

} // namespace
