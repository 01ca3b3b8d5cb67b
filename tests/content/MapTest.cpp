// The first map a new game enters, read back through the engine: its rooms, the floor under the
// heroine's start point, doors that lead somewhere, tiles and decorations that exist.
#include "ResourceTree.h"

#include "cocos2d.h"
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

using namespace restest;
using cocos2d::ValueMap;

namespace {

class FirstMap : public ::testing::Test {
protected:
    void SetUp() override {
        useGameLookup();
        map = cocos2d::FileUtils::getInstance()->getValueMapFromFile("maison.plist");
    }
    void TearDown() override { cocos2d::FileUtils::destroyInstance(); }

    ValueMap room(int id) {
        for (auto& [key, r] : map["Rooms"].asValueMap())
            if (r.asValueMap()["RoomID"].asInt() == id) return r.asValueMap();
        return {};
    }
    static bool point(const std::string& s, float& x, float& y) { return std::sscanf(s.c_str(), "{%f,%f}", &x, &y) == 2; }

    ValueMap map;
};

} // namespace

TEST_F(FirstMap, ReadsBackWithItsRoomsAndTheBlocksEveryMapNeeds) {
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(map["Metadata"].asValueMap()["MapName"].asString(), "maison.plist");
    for (const char* block : {"BGM", "Camera", "Meteo", "Light", "Rooms"}) EXPECT_EQ(map.count(block), 1u) << block;
    std::set<int> ids;
    for (auto& [key, r] : map["Rooms"].asValueMap()) {
        ValueMap rm = r.asValueMap();
        ids.insert(rm["RoomID"].asInt());
        for (const char* block : {"BGM", "Camera", "Meteo", "Light", "Objects"}) EXPECT_EQ(rm.count(block), 1u) << key << " " << block;
        // Zoom pairs must be given: an absent one reads 0 and shrinks the room to nothing.
        EXPECT_GT(rm["Camera"].asValueMap()["CameraZoomFrom"].asFloat(), 0.f);
        EXPECT_GT(rm["Camera"].asValueMap()["CameraZoomTo"].asFloat(), 0.f);
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(FirstMap, ANewGameLandsOnAFloorAndEveryDoorLeadsToADoor) {
    // A new game puts the heroine (32 px tall) at (380, 72) in room 0: a solid block must lie under
    // her feet, within a short fall.
    bool floor = false;
    ValueMap first = room(0);
    for (auto& [key, o] : first["Objects"].asValueMap()) {
        ValueMap obj = o.asValueMap();
        if (obj["Type"].asString() != "Editable" || obj["BlocType"].asString() != "bloc" || obj["InitialID"].asInt() != 1) continue;
        float x, y, w, h;
        ASSERT_TRUE(point(obj["Position"].asString(), x, y));
        ASSERT_TRUE(point(obj["SpriteSize"].asString(), w, h));
        if (380 >= x - w / 2 && 380 <= x + w / 2 && y + h / 2 <= 56 && y + h / 2 >= 40) floor = true;
    }
    EXPECT_TRUE(floor);

    // Object ids are unique in the map, doors link to an object of their linked room, the respawn
    // point exists, camera limits use the negative size the camera expects.
    std::map<int, std::set<int>> objectsByRoom;
    std::set<int> all;
    for (auto& [rk, r] : map["Rooms"].asValueMap()) {
        ValueMap rm = r.asValueMap();
        for (auto& [ok, o] : rm["Objects"].asValueMap()) {
            int id = o.asValueMap()["ID"].asInt();
            EXPECT_TRUE(all.insert(id).second) << "id " << id << " twice";
            objectsByRoom[rm["RoomID"].asInt()].insert(id);
        }
    }
    int doors = 0;
    for (auto& [rk, r] : map["Rooms"].asValueMap()) {
        ValueMap camera = r.asValueMap()["Camera"].asValueMap();
        const float zoom = std::min(camera["CameraZoomFrom"].asFloat(), camera["CameraZoomTo"].asFloat());
        for (auto& [ok, o] : r.asValueMap()["Objects"].asValueMap()) {
            ValueMap obj = o.asValueMap();
            if (obj["Type"].asString() == "MapTP" && obj["EditorName"].asString().find("door") != std::string::npos) {
                ++doors;
                EXPECT_EQ(obj["LinkedMap"].asString(), "");
                EXPECT_EQ(objectsByRoom[obj["LinkedRoom"].asInt()].count(obj["LinkedDoor"].asInt()), 1u) << ok;
            }
            if (obj["EditorName"].asString() == "camera_limits") {
                float w, h, x, y;
                ASSERT_TRUE(point(obj["SpriteSize"].asString(), w, h));
                ASSERT_TRUE(point(obj["Position"].asString(), x, y));
                EXPECT_LT(w, -480.f / zoom + 1) << rk; // at least one view wide at the room's zoom
                EXPECT_LT(h, -270.f / zoom + 1) << rk;
            }
        }
    }
    EXPECT_GE(doors, 2);
    ValueMap repop = map["RepopDatas"].asValueMap();
    EXPECT_EQ(repop["RepopMapName"].asString(), "maison");
    EXPECT_EQ(objectsByRoom[repop["RepopRoomID"].asInt()].count(repop["RepopObjectID"].asInt()), 1u);
}

TEST_F(FirstMap, TilesDecorationsAndMusicNamedByTheMapExist) {
    std::set<std::string> needed;
    for (auto& v : map["NeededTilesSpriteSheets"].asValueVector())
        for (const char* part : {"_bloc", "_blocuni", "_rope"}) needed.insert(v.asString() + part);
    for (auto& v : map["NeededDecosSpriteSheets"].asValueVector()) needed.insert(v.asString() + "Deco");
    ASSERT_FALSE(needed.empty());
    std::map<std::string, FrameList> lists;
    for (const auto& sheet : needed) {
        // The map loads these pictures from "assets.dat" and their frame lists by name.
        EXPECT_FALSE(readEntry("assets.dat", sheet + ".png").empty()) << sheet;
        lists[sheet] = readFrameList(sheet);
        EXPECT_FALSE(lists[sheet].frames.empty()) << sheet;
    }
    for (auto& [rk, r] : map["Rooms"].asValueMap()) {
        ValueMap rm = r.asValueMap();
        std::string music = rm["BGM"].asValueMap()["BackgroundMusic"].asString();
        if (!music.empty()) {
            EXPECT_NE(cocos2d::FileUtils::getInstance()->fullPathForFilename(music + ".ogg"), "") << music;
        }
        for (auto& [ok, o] : rm["Objects"].asValueMap()) {
            ValueMap obj = o.asValueMap();
            std::string type = obj["Type"].asString(), editor = obj["EditorName"].asString();
            if (type == "Deco") {
                std::string sheet = editor.substr(0, editor.find('_')) + "Deco";
                ASSERT_TRUE(lists.count(sheet)) << editor;
                EXPECT_TRUE(lists[sheet].frames.count(editor + ".png")) << editor;
            } else if (type == "Editable") {
                // Every tile id the piece lists names a frame of its tile sheet.
                std::string tile = obj["TiledTileName"].asString();
                ASSERT_TRUE(lists.count(tile)) << tile;
                float cols, rows;
                ASSERT_TRUE(point(obj["TiledSize"].asString(), cols, rows));
                std::string ids = obj["TilesIDs"].asString();
                int count = 0;
                for (size_t at = 0; at <= ids.size();) {
                    size_t dash = ids.find('-', at);
                    std::string id = ids.substr(at, dash == std::string::npos ? std::string::npos : dash - at);
                    char frame[64];
                    std::snprintf(frame, sizeof frame, "%s_%04d.png", tile.c_str(), std::atoi(id.c_str()));
                    EXPECT_TRUE(lists[tile].frames.count(frame)) << frame;
                    ++count;
                    if (dash == std::string::npos) break;
                    at = dash + 1;
                }
                EXPECT_EQ(count, int(cols * rows)) << ok;
            }
        }
    }
}

TEST(DemoMaps, EveryRoomFillsTheScreenAtEachOfItsZooms) {
    // A room smaller than the view leaves a black band beside it. The view is 480 x 270 design
    // pixels divided by the zoom; the room's extent is its camera limits.
    useGameLookup();
    int maps = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("Resources/Maps", ec)) {
        if (e.path().extension() != ".plist") continue;
        ++maps;
        const std::string file = e.path().filename().string();
        ValueMap map = cocos2d::FileUtils::getInstance()->getValueMapFromFile(file);
        ASSERT_FALSE(map["Rooms"].asValueMap().empty()) << file;
        for (auto& [rk, r] : map["Rooms"].asValueMap()) {
            ValueMap room = r.asValueMap();
            ValueMap camera = room["Camera"].asValueMap();
            const float zoom = std::min(camera["CameraZoomFrom"].asFloat(), camera["CameraZoomTo"].asFloat());
            ASSERT_GT(zoom, 0.f) << file << " " << rk;
            bool limits = false;
            for (auto& [ok, o] : room["Objects"].asValueMap()) {
                ValueMap obj = o.asValueMap();
                if (obj["EditorName"].asString() != "camera_limits") continue;
                float w = 0, h = 0;
                ASSERT_EQ(std::sscanf(obj["SpriteSize"].asString().c_str(), "{%f,%f}", &w, &h), 2) << file;
                limits = true;
                EXPECT_GE(-w, 480.f / zoom) << file << " " << rk;
                EXPECT_GE(-h, 270.f / zoom) << file << " " << rk;
            }
            EXPECT_TRUE(limits) << file << " " << rk;
        }
    }
    EXPECT_GE(maps, 21);
    cocos2d::FileUtils::destroyInstance();
}

TEST(DemoMaps, EveryPropertyListOfTheTreeReadsInThePlainFormAsTheDocumentReaderReadsIt) {
    // Maps, frame lists and texts are read without a document tree; the fast reader must take every
    // one of them (else a map change pays for two readings) and read it exactly as tinyxml2 does.
    int lists = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator("Resources", ec)) {
        if (e.path().extension() != ".plist") continue;
        ++lists;
        const std::string file = e.path().string();
        const std::string text = cocos2d::FileUtils::getInstance()->getStringFromFile(file);
        ValueMap plain;
        EXPECT_TRUE(cocos2d::PropertyList::readPlainMap(text.data(), text.size(), plain)) << file;
        EXPECT_TRUE(cocos2d::Value(plain) ==
                    cocos2d::Value(cocos2d::PropertyList::readMapWithDocument(text.data(), text.size(), file)))
            << file;
    }
    EXPECT_GE(lists, 21);
}
