// The content check of the built maps (see MapCheck.h).
#include "MapCheck.h"
#include "WorldWalk.h"

#include "actors/Ennemi.h"
#include "actors/NeoEnnemi.h"
#include "core/AnimationBuilder.h"
#include "core/ResourceArchives.h"
#include "enemies/AcidFrogus.h"
#include "enemies/DarkBlob.h"
#include "enemies/FieldFrogg.h"
#include "enemies/Fishman.h"
#include "enemies/Gargole.h"
#include "enemies/Goblin.h"
#include "enemies/Knight.h"
#include "enemies/SkullShell.h"
#include "objects/CollectibleFunctions.h"
#include "objects/DoorObject.h"
#include "player/PlayerObject.h"
#include "shell/LoadingScreen.h"
#include "shell/Preloading.h"
#include "ui/LevelSelection.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"
#include "world/ObjectFactory.h"
#include "world/SpriteBackgrounds.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

USING_NS_CC;

namespace mapcheck {

std::string Finding::text() const {
    std::string t = "map " + map;
    if (room >= 0) t += " room " + std::to_string(room);
    if (object >= 0) t += " object " + std::to_string(object);
    return t + ": " + why;
}

namespace {

// The classes of the factory's "MapTP" rows that are no doors: the start point, the library's
// teleporter (its target is set in play) and the respawn area.
const std::set<std::string> kNotDoors = {"StartingGame", "Teleporter", "RepopArea"};

struct Door {
    std::string map;
    int room = 0;
    long long id = 0;
    std::string toMap;
    int toRoom = 0, toObject = 0;
};

// A link id as the door reads it: missing reads 0, a text that is no number leads nowhere (-1).
int linkId(const ValueMap& data, const char* key) {
    auto found = data.find(key);
    if (found == data.end()) return 0;
    if (found->second.getType() == Value::Type::STRING) {
        const std::string& text = found->second.asString();
        char* end = nullptr;
        std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end) return -1;
    }
    return found->second.asInt();
}

std::string textOf(const ValueMap& data, const char* key) {
    auto found = data.find(key);
    return found == data.end() ? std::string() : found->second.asString();
}

// The sheets and shared animations a game run loads before it builds a world.
void preloadAsAGameRun() {
    for (const std::string& sheet : Preloading::sheetNames())
        for (const std::string& archive : LoadingScreen::kArchives)
            if (archiveHolds(archive, sheet + ".png")) {
                loadSpriteSheetFromArchive(archive, sheet);
                break;
            }
    for (const std::string& name : Preloading::animationNames())
        LoadingScreen::buildNumberedAnimation(name);
}

// What a map says of where she starts: its respawn point and, opened directly, its start block.
struct MapStarts {
    std::string repopMap;
    int repopRoom = -1;
    long long repopObject = -1;
    bool hasStart = false;
    int startRoom = -1;
    Vec2 startPosition;
};

// A place she arrives at in a room, and how a finding names it.
struct Arrival {
    std::string map;
    int room = 0;
    Vec2 at;
    std::string what;
};

std::string pixels(float distance) {
    return std::to_string(int(std::lround(distance))) + " px";
}

// The room's background: one the backgrounds archive has all three layers of, or none on a room
// its map marks dark on purpose. Any other room is drawn against plain black.
void checkBackground(const std::string& map, int roomId, const ValueMap& room, std::vector<Finding>& out) {
    const std::string name = textOf(room, "Background");
    if (name.empty()) {
        auto dark = room.find("DarkOnPurpose");
        if (dark == room.end() || !dark->second.asBool())
            out.push_back({map, roomId, -1,
                           "has no background, so it is drawn against black (a room dark on purpose "
                           "says so: background - dark)"});
        return;
    }
    for (const char* layer : {"a", "b", "c"}) {
        const std::string file = SpriteBackgrounds::frameFile(name + layer, 0);
        if (!archiveHolds("backgrounds.dat", file))
            out.push_back({map, roomId, -1,
                           "its background \"" + name + "\" has no picture " + file + " in backgrounds.dat"});
    }
}

// Logged lines, the first of them, for a finding.
std::string firstLine(const std::string& log) {
    return log.substr(0, log.find('\n'));
}

// The animations a class acts on at a frame index (a weapon box live from a frame on, a shot at a
// frame, timed steps spanning frames), each with the frames it needs at least. A shorter sheet
// loads clean and the object still plays, but the box is never live or the shot never leaves.
std::vector<std::pair<std::string, int>> framesNeeded(GameObject* object) {
    if (auto* knight = dynamic_cast<Knight*>(object))
        return {{knight->nameOf(Knight::Attack), Knight::kFirstLiveFrame + 1}};
    if (auto* goblin = dynamic_cast<Goblin*>(object))
        return {{goblin->nameOf(Goblin::Attack), Goblin::kFirstLiveFrame + 1}};
    if (auto* fishman = dynamic_cast<Fishman*>(object))
        return {{fishman->nameOf(Fishman::HitUp), Fishman::kHighStabLiveFrame + 1},
                {fishman->nameOf(Fishman::HitDown), Fishman::kLowStabLiveFrame + 1}};
    if (dynamic_cast<DarkBlob*>(object)) return {{DarkBlob::animationNames[4], DarkBlob::kShotFrame + 1}};
    if (auto* shell = dynamic_cast<SkullShell*>(object))
        return {{shell->animationName(2), SkullShell::kShotFrame + 1}};
    if (dynamic_cast<Gargole*>(object)) return {{Gargole::animationNames[1], Gargole::kAttackFrames}};
    if (dynamic_cast<FieldFrogg*>(object))
        return {{FieldFrogg::animationNames[1], FieldFrogg::kAttackFrames}};
    if (dynamic_cast<AcidFrogus*>(object))
        return {{AcidFrogus::animationNames[1], AcidFrogus::kAttackFrames}};
    return {};
}

} // namespace

std::vector<std::string> levelSelectionZones() {
    std::vector<std::string> zones;
    for (const std::string& zone : LevelSelection::zoneNameList())
        if (zone != "QuickTest") zones.push_back(zone);
    return zones;
}

std::vector<Finding> checkMapFolder(const std::string& folder) {
    return checkMapFolder(folder, levelSelectionZones());
}

std::vector<Finding> checkMapFolder(const std::string& folder,
                                    const std::optional<std::vector<std::string>>& zones) {
    std::vector<Finding> out;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".plist") files.push_back(e.path().stem().string());
    std::sort(files.begin(), files.end());

    std::map<std::string, std::map<int, std::set<long long>>> objects; // map -> room -> object ids
    std::map<std::string, MapStarts> starts;
    std::vector<Door> doors;
    std::vector<BuiltObject> placed;
    const auto& creators = ObjectFactory::creators();
    for (const std::string& name : files) {
        // The map is read as a game run reads it; anything it logs is a data error.
        testing::internal::CaptureStderr();
        GameMap* map = GameMap::create(folder + "/" + name + ".plist");
        if (map) map->retain();
        const std::string logged = testing::internal::GetCapturedStderr();
        if (!logged.empty()) out.push_back({name, -1, -1, "loading logs \"" + firstLine(logged) + "\""});
        if (!map) {
            out.push_back({name, -1, -1, "does not load"});
            continue;
        }
        auto& rooms = objects[name];
        MapStarts& start = starts[name];
        start.repopMap = map->repopMapName;
        start.repopRoom = map->repopRoomId;
        start.repopObject = map->repopObjectId;
        // Reading the map fills in an empty start block: the file tells whether it has one.
        start.hasStart =
            FileUtils::getInstance()->getValueMapFromFile(folder + "/" + name + ".plist").count("Player") > 0;
        start.startRoom = map->startRoomId;
        start.startPosition = map->startPosition;
        // Each room holds its own dictionary, as the map handed it over.
        for (GameRoom* gameRoom : map->rooms) {
            ValueMap& room = gameRoom->roomDictionary;
            const int roomId = room["RoomID"].asInt();
            auto& ids = rooms[roomId];
            checkBackground(name, roomId, room, out);
            if (room["Objects"].getType() != Value::Type::MAP) continue;
            for (auto& [objectKey, objectValue] : room["Objects"].asValueMap()) {
                if (objectValue.getType() != Value::Type::MAP) continue;
                const ValueMap& data = objectValue.asValueMap();
                const long long id = data.count("ID") ? data.at("ID").asInt() : -1;
                ids.insert(id);
                const std::string type = textOf(data, "Type"), editor = textOf(data, "EditorName");
                const ObjectFactory::Choice choice = ObjectFactory::choose(data);
                if (choice.result == ObjectFactory::Result::Nothing) {
                    out.push_back({name, roomId, id, "the factory knows no " + type + " \"" + editor + "\""});
                    continue;
                }
                if (choice.result == ObjectFactory::Result::Object && !creators.count(choice.className))
                    out.push_back({name, roomId, id,
                                   type + " \"" + editor + "\" needs class " + choice.className +
                                       ", which the game does not build"});
                const std::string content = textOf(data, "Contain");
                if (!content.empty() && CollectibleFunctions::objectFromName(content) < 0)
                    out.push_back(
                        {name, roomId, id, "contains \"" + content + "\", which is no content kind"});
                if (choice.result == ObjectFactory::Result::Object)
                    placed.push_back({name, roomId, id, choice.className, data, nullptr});
                if (type == "MapTP" && choice.result == ObjectFactory::Result::Object &&
                    !kNotDoors.count(choice.className)) {
                    const int toRoom = linkId(data, "LinkedRoom"), toObject = linkId(data, "LinkedDoor");
                    // A link of -1 is a door she only arrives through: the game does not let her use
                    // it. A link that is no number reads so too, and the door's class logs it when built.
                    if (toRoom == -1 || toObject == -1) continue;
                    const std::string linked = textOf(data, "LinkedMap");
                    doors.push_back({name, roomId, id, linked.empty() ? name : linked, toRoom, toObject});
                }
            }
        }
        map->release();
    }

    // Every door leads to an object of an existing room, and a door of that room leads back.
    for (const Door& d : doors) {
        auto toMap = objects.find(d.toMap);
        if (toMap == objects.end()) {
            out.push_back({d.map, d.room, d.id, "leads to map " + d.toMap + ", which does not exist"});
            continue;
        }
        auto toRoom = toMap->second.find(d.toRoom);
        if (toRoom == toMap->second.end()) {
            out.push_back(
                {d.map, d.room, d.id,
                 "leads to room " + std::to_string(d.toRoom) + " of " + d.toMap + ", which does not exist"});
            continue;
        }
        if (!toRoom->second.count(d.toObject)) {
            out.push_back({d.map, d.room, d.id,
                           "leads to object " + std::to_string(d.toObject) + " of room " +
                               std::to_string(d.toRoom) + " of " + d.toMap + ", which does not exist"});
            continue;
        }
        const bool back = std::any_of(doors.begin(), doors.end(), [&d](const Door& o) {
            return o.map == d.toMap && o.room == d.toRoom && o.toMap == d.map && o.toRoom == d.room;
        });
        if (!back)
            out.push_back({d.map, d.room, d.id,
                           "no door of room " + std::to_string(d.toRoom) + " of " + d.toMap +
                               " leads back to room " + std::to_string(d.room)});
    }

    // Each object built by its own class, as a game run builds it: after the run's preload and with
    // the heroine made. A frame or animation the class needs and does not find is logged; a door's
    // leaf opens from its first frame to its last, so it needs two; an animation a class acts on at
    // a frame index needs that frame.
    preloadAsAGameRun();
    PlayerObject::create(Vec2(0, 0));
    for (BuiltObject& p : placed) {
        auto creator = creators.find(p.className);
        if (creator == creators.end()) continue;
        testing::internal::CaptureStderr();
        GameObject* object = creator->second(p.data, nullptr);
        const std::string logged = testing::internal::GetCapturedStderr();
        if (!object) out.push_back({p.map, p.room, p.id, p.className + " refuses the object's data"});
        if (!logged.empty())
            out.push_back({p.map, p.room, p.id, "building it logs \"" + firstLine(logged) + "\""});
        if (!object) continue;
        // Kept for the walk through the world below.
        object->retain();
        p.object = object;
        if (dynamic_cast<DoorObject*>(object)) {
            const std::string editor = textOf(p.data, "EditorName");
            const size_t frames = buildAnimation(editor, "materialsSpriteSheet")->getFrames().size();
            if (frames < 2)
                out.push_back({p.map, p.room, p.id,
                               "the door's animation " + editor + " has " + std::to_string(frames) +
                                   " frame(s); it opens from the first to the last"});
        }
        for (const auto& [animation, needed] : framesNeeded(object)) {
            if (animation.empty()) continue;
            auto found = object->animations.find(animation);
            const int frames = found != object->animations.end() && found->second
                                   ? int(found->second->getFrames().size())
                                   : 0;
            if (frames < needed)
                out.push_back({p.map, p.room, p.id,
                               "the animation " + animation + " has " + std::to_string(frames) +
                                   " frame(s); " + p.className + " acts on its frame " +
                                   std::to_string(needed - 1) + ", so it needs " + std::to_string(needed)});
        }
    }

    // No enemy within reach of a place she arrives at: the start points, respawn areas and pads, the
    // doors and exits other doors lead to, and the start block of a map opened directly.
    std::map<std::tuple<std::string, int, long long>, const BuiltObject*> byId;
    for (const BuiltObject& p : placed)
        if (p.object) byId[{p.map, p.room, p.id}] = &p;
    std::vector<Arrival> arrivals;
    for (const BuiltObject& p : placed) {
        if (!p.object) continue;
        const std::string id = " (object " + std::to_string(p.id) + ")";
        if (p.className == "StartingGame")
            arrivals.push_back({p.map, p.room, p.object->getPosition(), "the start point" + id});
        else if (p.className == "RepopArea")
            arrivals.push_back({p.map, p.room, p.object->getPosition(), "the respawn area" + id});
        else if (p.className == "Teleporter")
            arrivals.push_back({p.map, p.room, p.object->getPosition(), "the pad" + id});
    }
    std::set<std::tuple<std::string, int, long long>> doorArrivals;
    for (const Door& d : doors) {
        auto target = byId.find({d.toMap, d.toRoom, d.toObject});
        if (target == byId.end() || !doorArrivals.insert(target->first).second) continue;
        const BuiltObject& t = *target->second;
        arrivals.push_back({t.map, t.room, t.object->getPosition(),
                            "the arrival at door " + std::to_string(t.id)});
    }
    for (const auto& [name, start] : starts)
        if (start.hasStart)
            arrivals.push_back({name, start.startRoom, start.startPosition, "the map's start"});
    for (const BuiltObject& p : placed) {
        if (!dynamic_cast<Ennemi*>(p.object) && !dynamic_cast<NeoEnnemi*>(p.object)) continue;
        for (const Arrival& a : arrivals) {
            if (a.map != p.map || a.room != p.room) continue;
            const float distance = p.object->getPosition().distance(a.at);
            if (distance < kEnemyClearance)
                out.push_back({p.map, p.room, p.id,
                               p.className + " stands " + pixels(distance) + " from " + a.what +
                                   ", nearer than " + pixels(kEnemyClearance)});
        }
    }

    std::vector<MapRooms> maps;
    for (const auto& [name, rooms] : objects) {
        maps.push_back({name, {}});
        for (const auto& room : rooms)
            maps.back().rooms.push_back(room.first);
    }
    if (zones) {
        std::map<std::string, int> entered;
        for (Finding& f : walkTheWorld(maps, placed, *zones, &entered))
            out.push_back(std::move(f));
        // A continue starts at the map's respawn point: it lies in the room she first entered the
        // map by (the room the book, egg, pad or door that first leads into it arrives in), so a
        // continue never puts her in a room she has not seen.
        for (const auto& [name, start] : starts) {
            if (start.repopRoom < 0 || start.repopObject < 0) continue;
            const std::string repopMap = start.repopMap.empty() ? name : start.repopMap;
            const std::string point = "the respawn point (room " + std::to_string(start.repopRoom) +
                                      " object " + std::to_string(start.repopObject) + " of " + repopMap + ")";
            auto inRoom = objects.find(repopMap);
            if (inRoom == objects.end() || !inRoom->second.count(start.repopRoom) ||
                !inRoom->second.at(start.repopRoom).count(start.repopObject)) {
                out.push_back({name, -1, -1, point + " does not exist"});
                continue;
            }
            auto first = entered.find(repopMap);
            if (first != entered.end() && first->second != start.repopRoom)
                out.push_back({name, -1, -1,
                               point + " is not in room " + std::to_string(first->second) +
                                   ", the room she first enters " + repopMap + " by"});
        }
    }
    for (BuiltObject& p : placed)
        if (p.object) p.object->release();
    return out;
}

} // namespace mapcheck
