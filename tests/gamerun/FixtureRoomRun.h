// A run whose maps a test writes itself: a built map read, changed and written into a folder of its
// own ahead of the resources, which the game then loads as it loads any map; and a small room of
// whole tiles added to the forest, behind its glade door.
#pragma once

#include "GameRunFixture.h"

#include "support/TempFolder.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class FixtureRoomRun : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        cocos2d::FileUtils::getInstance()->addSearchPath(folder.path(), true);
    }

    // A level piece of whole tiles centred on (x, y); `kind` its editor kind ("bloc" or "blocuni").
    static cocos2d::ValueMap piece(int id, float x, float y, int tilesWide, int tilesHigh, const char* kind = "bloc") {
        using cocos2d::Value;
        return cocos2d::ValueMap{
            {"Type", Value("Editable")},
            {"EditorName", Value(kind)},
            {"BlocType", Value(kind)},
            {"InitialID", Value(1)},
            {"Deco", Value(false)},
            {"ID", Value(id)},
            {"Position", Value("{" + std::to_string(x) + "," + std::to_string(y) + "}")},
            {"TiledSize", Value("{" + std::to_string(tilesWide) + "," + std::to_string(tilesHigh) + "}")}};
    }
    // A door-like object of the editor kind at (x, y), leading nowhere.
    static cocos2d::ValueMap placed(const char* editorName, int id, float x, float y) {
        using cocos2d::Value;
        return cocos2d::ValueMap{{"Type", Value("MapTP")},
                                 {"EditorName", Value(editorName)},
                                 {"ID", Value(id)},
                                 {"Position", Value("{" + std::to_string(x) + "," + std::to_string(y) + "}")},
                                 {"LinkedRoom", Value(-1)},
                                 {"LinkedDoor", Value(-1)},
                                 {"LinkedMap", Value("")}};
    }
    static cocos2d::ValueMap& objectsOf(cocos2d::ValueMap& map, const std::string& room) {
        return map["Rooms"].asValueMap()[room].asValueMap()["Objects"].asValueMap();
    }
    // The first object of the room whose `key` holds `value`; null when none does.
    static cocos2d::ValueMap* objectWith(cocos2d::ValueMap& map, const std::string& room, const char* key,
                                         const cocos2d::Value& value) {
        for (auto& entry : objectsOf(map, room))
            if (entry.second.asValueMap()[key] == value) return &entry.second.asValueMap();
        return nullptr;
    }

    // The built map `name` changed by `damage`, written into the test's folder as `as`; `as`.
    std::string damaged(const std::string& name, const std::string& as,
                        const std::function<void(cocos2d::ValueMap&)>& damage) {
        cocos2d::ValueMap map = cocos2d::FileUtils::getInstance()->getValueMapFromFile(name + ".plist");
        EXPECT_FALSE(map.empty()) << name;
        damage(map);
        EXPECT_TRUE(cocos2d::FileUtils::getInstance()->writeToFile(map, folder.path() + as + ".plist"));
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
        return as;
    }

    static constexpr int kFixtureRoom = 9;
    static constexpr int kFixtureDoor = 900;
    static constexpr float kFixtureFloorTop = 24;
    // The forest, as "placesforest", whose glade door leads to a small room of its own: a floor from
    // x 0 to 240 (top at kFixtureFloorTop) in three pieces ("floorLeft" to x 96, "floorMiddle" to 144,
    // "floorRight"), walls a tile wide at both ends ("wallLeft", "wallRight"), a start point over its
    // left half ("start"), and whatever `damage` places or takes away; `alsoMap` changes the rest of
    // the map.
    std::string forestWithFixtureRoom(const std::function<void(cocos2d::ValueMap& objects)>& damage,
                                      const std::function<void(cocos2d::ValueMap& forest)>& alsoMap = nullptr) {
        using cocos2d::Value;
        using cocos2d::ValueMap;
        return damaged("forest", "placesforest", [&](ValueMap& forest) {
            ValueMap objects{{"floorLeft", Value(piece(9001, 48, 12, 8, 2))},
                             {"floorRight", Value(piece(9002, 192, 12, 8, 2))},
                             {"floorMiddle", Value(piece(9003, 120, 12, 4, 2))},
                             {"wallLeft", Value(piece(9004, 6, 120, 1, 20))},
                             {"wallRight", Value(piece(9005, 234, 120, 1, 20))},
                             {"start", Value(placed("start_game", 9006, 48, 110))}};
            damage(objects);
            forest["Rooms"].asValueMap()["Room_" + std::to_string(kFixtureRoom)] =
                Value(ValueMap{{"RoomID", Value(kFixtureRoom)}, {"Objects", Value(objects)}});
            ValueMap* door = objectWith(forest, "Room_0", "ID", Value(1));
            ASSERT_NE(door, nullptr);
            (*door)["LinkedMap"] = Value("");
            (*door)["LinkedRoom"] = Value(kFixtureRoom);
            (*door)["LinkedDoor"] = Value(kFixtureDoor);
            if (alsoMap) alsoMap(forest);
        });
    }
    // She goes through the forest's glade door, as her touch sends her.
    void throughGladeDoor() { run->onPlayerTouchedMapTP(ObjectRegistry::findObjectById(1)); }

    TempFolder folder;
};
