// Prints the zones of the level selection, one a line, in its grid order: the frame-time run of
// bench/run.sh enters each of them through the selection, so it follows the list the game shows.
// Beside each zone, tab-separated: how far (design pixels, negative to the left) the nearest unlocked
// door of its first room lies from where the heroine lands, read from the zone's own map file, so
// that the run can walk her to a door and take it; 0 when the room has none.
#include "shell/AppDelegate.h"
#include "ui/LevelSelection.h"

#include "cocos2d.h"

#include <cmath>
#include <cstdio>

USING_NS_CC;

namespace {

const Value& entry(const ValueMap& map, const std::string& key) {
    static const Value none;
    auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

// The nearest unlocked door's offset along x from the heroine's landing place, 0 when none.
float doorOffset(const std::string& zone) {
    const ValueMap map = FileUtils::getInstance()->getValueMapFromFile(zone + ".plist");
    const Value& player = entry(map, "Player");
    if (player.getType() != Value::Type::MAP) return 0.0f;
    const int roomId = entry(player.asValueMap(), "RoomID").asInt();
    float landing = PointFromString(entry(player.asValueMap(), "Position").asString()).x;
    const Value& rooms = entry(map, "Rooms");
    if (rooms.getType() != Value::Type::MAP) return 0.0f;
    const Value& room = entry(rooms.asValueMap(), "Room_" + std::to_string(roomId));
    if (room.getType() != Value::Type::MAP) return 0.0f;
    const Value& objects = entry(room.asValueMap(), "Objects");
    if (objects.getType() != Value::Type::MAP) return 0.0f;
    // She drops in over the start point.
    for (const auto& object : objects.asValueMap())
        if (object.second.getType() == Value::Type::MAP &&
            entry(object.second.asValueMap(), "EditorName").asString() == "start_game")
            landing = PointFromString(entry(object.second.asValueMap(), "Position").asString()).x;
    float best = 0.0f;
    for (const auto& object : objects.asValueMap()) {
        if (object.second.getType() != Value::Type::MAP) continue;
        const ValueMap& data = object.second.asValueMap();
        const std::string name = entry(data, "EditorName").asString();
        if (name.compare(0, 5, "door_") != 0 || data.find("LinkedRoom") == data.end()) continue;
        if (!entry(data, "LockerName").asString().empty()) continue; // a lock she may not open here
        const float offset = PointFromString(entry(data, "Position").asString()).x - landing;
        if (best == 0.0f || std::fabs(offset) < std::fabs(best)) best = offset;
    }
    return best;
}

} // namespace

int main() {
    FileUtils::getInstance()->setSearchResolutionsOrder(AppDelegate::resourceFolders());
    for (const std::string& zone : LevelSelection::zoneNameList())
        std::printf("%s\t%.0f\n", zone.c_str(), double(doorOffset(zone)));
    return 0;
}
