// The doors of the built maps, read from the maps themselves: a test over every door of every map
// takes a door added to a map as one more case, without a line of test.
#pragma once

#include "support/BuiltMaps.h"

#include "cocos2d.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// A door of a map that leads somewhere: the map (its file name without ".plist"), the room it stands
// in and its id.
struct MapDoor {
    std::string map;
    int room = 0;
    int door = 0;
    // An exit below its room's floor line (the bottom of the dark shaft) is never stood at: she is
    // carried onto it, coming into the room by this other door of it.
    int wayIn = -1;
    // Named so in the test list (found through the door itself, so no other source's PrintTo meets it).
    friend void PrintTo(const MapDoor& door, std::ostream* os) {
        *os << door.map << " room " << door.room << " door " << door.door;
    }
};
// A test's name for a door case: "<map>_room<room>_door<door>".
inline std::string mapDoorCaseName(const MapDoor& door) {
    return door.map + "_room" + std::to_string(door.room) + "_door" + std::to_string(door.door);
}

// Every door of every built map, sorted by map, room and id.
inline std::vector<MapDoor> doorsOfTheMaps() {
    using cocos2d::ValueMap;
    const std::vector<std::string> files = builtMapFiles();
    std::vector<MapDoor> doors;
    for (const std::string& file : files) {
        ValueMap data = cocos2d::FileUtils::getInstance()->getValueMapFromFile(file);
        for (auto& [key, roomValue] : data["Rooms"].asValueMap()) {
            ValueMap& room = roomValue.asValueMap();
            std::vector<MapDoor> ofRoom;
            std::vector<bool> belowFloor;
            for (auto& [objectKey, objectValue] : room["Objects"].asValueMap()) {
                ValueMap& object = objectValue.asValueMap();
                if (object["Type"].asString() != "MapTP" || !object.count("LinkedRoom")) continue;
                // A door that leads to no room is shut for good: she only ever comes in by it (the
                // home after the ending, which the journey's end brings her into) and never out.
                if (object["LinkedRoom"].asInt() < 0 || object["LinkedDoor"].asInt() < 0) continue;
                ofRoom.push_back({std::filesystem::path(file).stem().string(), room["RoomID"].asInt(),
                                  object["ID"].asInt()});
                belowFloor.push_back(cocos2d::PointFromString(object["Position"].asString()).y < 0);
            }
            for (size_t i = 0; i < ofRoom.size(); ++i) {
                if (belowFloor[i])
                    for (size_t j = 0; j < ofRoom.size(); ++j)
                        if (!belowFloor[j]) ofRoom[i].wayIn = ofRoom[j].door;
                doors.push_back(ofRoom[i]);
            }
        }
    }
    std::sort(doors.begin(), doors.end(), [](const MapDoor& a, const MapDoor& b) {
        return std::tie(a.map, a.room, a.door) < std::tie(b.map, b.room, b.door);
    });
    return doors;
}
