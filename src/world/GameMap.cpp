// Map loading, room entry and leaving, and the map's per-frame work.
#include "world/GameMap.h"

#include "actors/GameObject.h"
#include "core/SceneOrder.h"
#include "effects/LightingShader.h"
#include "effects/SpriteBatchShader.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "core/ItemKinds.h"
#include "core/ResourceArchives.h"
#include "ui/Interface.h"
#include "ui/RuneLanguage.h"
#include "core/GameGlobals.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"
#include "effects/LayersGesture.h"
#include "world/ObjectFactory.h"
#include "world/ObjectRegistry.h"
#include "world/Rain.h"
#include "world/RainImpacts.h"
#include "world/Snow.h"
#include "world/SpriteBackgrounds.h"
#include "world/StartPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

// A map's dictionary becomes a list of rooms, of which one at a time is current. Loading fills
// missing sections with defaults, drops objects placed out of reach and hands each room its own
// data. canLand tells, without entering a room, whether a way would leave her standing; the
// entering methods then place her by the same measures, falling back from the object asked for to
// the room's start point and then to the map's start. enterRoom switches camera, weather and
// background to the new room, after which update and visit work on currentRoom. unload empties the
// map but keeps the heroine's batch nodes in a holding layer.
USING_NS_CC;

// Shared by all maps and used once: while it is true, parseMap reads the start block into the item
// counts, and startFromMapData clears it after placing her.
bool GameMap::applyMapStartData = true;

namespace {

// Where the weather layers run in the frame: rain with the objects, snow after everything else.
const int kRainPriority = 0;
const int kSnowPriority = 999;

// The index of a name is its ItemQuest slot in readStartBlock, so changing the order gives the
// wrong items. The loop there repeats the count of 12.
const char* const kQuestItems[12] = {"gem",        "violin",     "contrebasse", "balls",
                                     "garland",    "glasses",    "lavakey",     "lavakeyrestored",
                                     "lavastone1", "lavastone2", "lavastone3",  "fish"};

// Moves a batch node from the current world layer onto `destination` under the same key.
void moveBatchNode(LayersGesture* destination, const std::string& key, const std::string& texture) {
    SpriteBatchShader* node = LayersGesture::getBatchNode(6, key, texture);
    // Keeps the node alive between being detached from one layer and attached to the other.
    CC_SAFE_RETAIN(node);
    if (LayersGesture::current) LayersGesture::current->detachBatchNode(key, false);
    LayersGesture* previous = LayersGesture::current;
    // attachBatchNode takes no layer argument, so the current layer is switched for that one call
    // and put back afterwards.
    LayersGesture::current = destination;
    LayersGesture::attachBatchNode(node, key);
    LayersGesture::current = previous;
    CC_SAFE_RELEASE(node);
}

} // namespace

GameMap* GameMap::create(const std::string& fileName) {
    auto* map = new GameMap();
    if (!map->initWithFile(fileName)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

GameMap::~GameMap() {
    // The impacts are not a child of the map, so the reference taken in startRain must be given
    // back by hand. removeRain nulls the pointer, which keeps this from releasing twice.
    if (rainImpacts) {
        rainImpacts->deactivate();
        rainImpacts->release();
        WeatherLayer::rainActive = false;
    }
    // After unload the list is empty, so rooms already released there are not released again.
    for (GameRoom* room : rooms)
        room->release();
    CC_SAFE_RELEASE(lightBackground);
}

bool GameMap::init() {
    if (!Layer::init()) return false;
    lightBackground = createSpriteFromArchive("divers.dat", "WhiteBackground.png");
    if (lightBackground) {
        lightBackground->setScale(200);
        // It is never added as a child; without this reference the autorelease pool would free it
        // before visit hands it to drawPass.
        lightBackground->retain();
    }
    return true;
}

// Fails only when init does. An empty dictionary is still parsed, with default sections, so the
// caller gets a map without rooms and not null.
bool GameMap::initWithFile(const std::string& name) {
    if (!init()) return false;
    fileName = name;
    mapDictionary = FileUtils::getInstance()->getValueMapFromFile(name);
    if (mapDictionary.empty())
        CCLOG("GameMap: %s is missing or unreadable; the map has no rooms", name.c_str());
    parseMap();
    return true;
}

// Returns the section inside `where` itself, so changes made through the reference stay in the
// map's data. A missing entry, or one that is not a dictionary, is replaced by the defaults first;
// `what` only names the owner in the log.
ValueMap& GameMap::section(ValueMap& where, const std::string& key, const std::string& what) {
    auto it = where.find(key);
    if (it == where.end() || it->second.getType() != Value::Type::MAP) {
        CCLOG("GameMap: %s: %s has no \"%s\" dictionary; its defaults are used", fileName.c_str(),
              what.c_str(), key.c_str());
        // Neutral values, so a room without them is lit, unzoomed and dry rather than black and
        // shrunk to nothing.
        ValueMap neutral;
        if (key == "Camera") neutral = {{"CameraZoomFrom", Value(1.0f)}, {"CameraZoomTo", Value(1.0f)}};
        if (key == "Meteo") neutral = {{"Meteo", Value("no")}, {"WindDirection", Value("no")}};
        if (key == "Light")
            neutral = {{"GlobalLight", Value("no")},
                       {"GlobalLightIntensity", Value(1.0f)},
                       {"GlobalLightRed", Value(255)},
                       {"GlobalLightGreen", Value(255)},
                       {"GlobalLightBlue", Value(255)}};
        where[key] = Value(neutral);
    }
    return where[key].asValueMap();
}

void GameMap::parseMap() {
    mapName = section(mapDictionary, "Metadata", "the map")["MapName"].asString();
    // The count test comes first because [] would insert a null value, and asValueMap asserts on a
    // value that is not a dictionary.
    if (mapDictionary.count("RepopDatas")) {
        ValueMap& repop = mapDictionary["RepopDatas"].asValueMap();
        repopMapName = repop["RepopMapName"].asString();
        repopRoomId = repop["RepopRoomID"].asInt();
        repopObjectId = repop["RepopObjectID"].asInt();
    }
    backgroundName = mapDictionary["Background"].asString();

    readMusic(section(mapDictionary, "BGM", "the map"), fileName);
    ValueMap& cam = section(mapDictionary, "Camera", "the map");
    cameraZoom = cam["CameraZoom"].asString();
    readCamera(cam);
    readWeather(section(mapDictionary, "Meteo", "the map"), "MeteoConstant", "WindConstant", fileName);
    readLight(section(mapDictionary, "Light", "the map"), fileName);

    // Sheet names stay inside the resource tree; others are logged and skipped.
    FileUtils* files = FileUtils::getInstance();
    // Each tile name stands for three sheets: "cave" adds cave_bloc, cave_blocuni and cave_rope. A
    // deco name adds one, caveDeco. loadSheetTextures later passes over those without a picture.
    if (mapDictionary.count("NeededTilesSpriteSheets"))
        for (const Value& v : mapDictionary["NeededTilesSpriteSheets"].asValueVector()) {
            std::string n = v.asString();
            if (files->isResourceName(n, fileName))
                neededSheets.insert(neededSheets.end(), {n + "_bloc", n + "_blocuni", n + "_rope"});
        }
    if (mapDictionary.count("NeededDecosSpriteSheets"))
        for (const Value& v : mapDictionary["NeededDecosSpriteSheets"].asValueVector())
            if (files->isResourceName(v.asString(), fileName)) neededSheets.push_back(v.asString() + "Deco");

    for (auto& entry : section(mapDictionary, "Rooms", "the map")) {
        if (entry.second.getType() != Value::Type::MAP) {
            CCLOG("GameMap: %s: the room entry %s is not a dictionary", fileName.c_str(),
                  entry.first.c_str());
            // One bad entry costs only that room; the others are still loaded.
            continue;
        }
        ValueMap& roomData = entry.second.asValueMap();
        std::string what = "room " + std::to_string(roomData["RoomID"].asInt());
        for (const char* key : {"BGM", "Camera", "Meteo", "Light", "Objects"})
            section(roomData, key, what);
        // Must come after the loop above, which makes sure "Objects" is a dictionary, and before
        // the move below, which empties roomData.
        keepObjectsWithinReach(roomData, roomData["RoomID"].asInt());
        // The room takes its dictionary over: the map keeps no second copy to build or free.
        if (GameRoom* room = GameRoom::create(std::move(roomData))) {
            // The map's own reference, given back in unload or in the destructor.
            room->retain();
            rooms.push_back(room);
        }
    }

    // Where the map starts is also where she is put back when a place asked for is missing.
    Value& start = mapDictionary["Player"];
    // Reading a missing "Player" through [] has just inserted a null value; an empty dictionary in
    // its place lets the lines below read it like any other block.
    if (start.getType() != Value::Type::MAP) start = Value(ValueMap());
    ValueMap& block = start.asValueMap();
    const std::string position = block["Position"].asString();
    const bool placed = withinReach(position);
    if (!placed)
        log("GameMap: %s, start block: \"Position\" %s lies beyond any place of a map; the map gives no start",
            fileName.c_str(), position.c_str());
    // Recorded whatever applyMapStartData says, because standAtMapStart may need this place long
    // after the game has begun.
    if (placed) {
        fallbackPosition = PointFromString(position);
        fallbackRoomId = block["RoomID"].asInt();
    }
    // Past this point the block changes what she owns, so a map loaded after the flag was cleared
    // leaves her items as they are.
    if (!applyMapStartData) return;
    if (placed) startPosition = PointFromString(position);
    startRoomId = block["RoomID"].asInt();
    readStartBlock(block);
}

// Looks at every number in the text without caring about its shape: "{12,-40}" tests 12 and then
// -40. Text without numbers, the empty one included, counts as within reach.
bool GameMap::withinReach(const std::string& text) {
    const char* at = text.c_str();
    while (*at) {
        if (*at == '{' || *at == '}' || *at == ',' || *at == ' ' || *at == '\t' || *at == '\n') {
            ++at;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(at, &end);
        if (end == at) {
            // Not a number: the engine reads the text as it can; nothing here is placed far away.
            ++at;
            continue;
        }
        // strtod also reads "inf" and "nan" and turns an overflow such as 1e999 into infinity. A
        // NaN would slip through the comparison, since comparing it is false, hence the separate
        // test.
        if (!std::isfinite(v) || std::fabs(v) > kMapReach) return false;
        at = end;
    }
    return true;
}

namespace {

// The first text of a point, size or rectangle in the value (a dictionary or list searched
// through) that lies beyond reach; false when there is none.
bool beyondReach(const Value& value, const std::string& key, std::string* where) {
    // Walks dictionaries and lists to any depth and stops at the first hit, so `where` names one
    // offending value even if there are several.
    switch (value.getType()) {
    case Value::Type::STRING: {
        const std::string text = value.asString();
        // Only text with a brace is taken for coordinates; a plain number, however large, is left
        // alone.
        if (text.find('{') == std::string::npos || GameMap::withinReach(text)) return false;
        *where = "\"" + key + "\" " + text;
        return true;
    }
    case Value::Type::MAP:
        for (const auto& entry : value.asValueMap())
            if (beyondReach(entry.second, entry.first, where)) return true;
        return false;
    case Value::Type::VECTOR:
        // List elements have no key of their own, so the list's key is passed on for the log.
        for (const Value& element : value.asValueVector())
            if (beyondReach(element, key, where)) return true;
        return false;
    default:
        return false;
    }
}

} // namespace

void GameMap::keepObjectsWithinReach(ValueMap& roomData, int roomId) {
    ValueMap& objects = roomData["Objects"].asValueMap();
    // The iterator is moved on only when the entry is kept; otherwise erase supplies the next one.
    for (auto entry = objects.begin(); entry != objects.end();) {
        std::string where;
        if (!beyondReach(entry->second, entry->first, &where)) {
            ++entry;
            continue;
        }
        // Nothing of the room can stand, be reached or be seen at no place: it is left out, as
        // an object the room never had.
        const Value& object = entry->second;
        // Without an ID, or when the entry is no dictionary, the log shows -1.
        const int id = object.getType() == Value::Type::MAP && object.asValueMap().count("ID")
                           ? object.asValueMap().at("ID").asInt()
                           : -1;
        log("GameMap: %s, room %d, object %d: %s lies beyond any place of a map; the object is left out",
            fileName.c_str(), roomId, id, where.c_str());
        // Done last, because `object` refers into this entry and the id is read from it above.
        entry = objects.erase(entry);
    }
}

// Applies the start block to the interface's item counts. A skill, orb, egg or book flag that is
// false or absent leaves its count untouched, while a quest item that is absent from a given list
// is set to 0.
void GameMap::readStartBlock(ValueMap& start) {
    if (start.count("Life")) startLife = clampedInt(start["Life"], 0, kMaxHeartContainers, fileName, "Life");

    // Tests for the key first, so asking about an absent flag does not insert it into the block.
    auto flag = [&](const char* key) { return start.count(key) && start[key].asBool(); };
    const std::pair<const char*, int> skills[] = {
        {"BoueeOn", SkillBuoy},
        {"DoubleJumpOn", SkillDoubleJump},
        {"WallJumpOn", SkillWallJump},
        {"MasterScrollOn", SkillMasterScroll}};
    for (const auto& s : skills)
        if (flag(s.first)) Interface::setItemCount(ItemSkill, s.second, 1);
    // The first key decides for its whole group: without "OrbBlue" none of the four orbs is looked
    // at. The eggs and books below work the same way.
    if (start.count("OrbBlue")) {
        const std::pair<const char*, int> orbs[] = {
            {"OrbBlue", 0}, {"OrbGreen", 1}, {"OrbRed", 2}, {"OrbYellow", 3}};
        for (const auto& o : orbs)
            if (flag(o.first)) Interface::setItemCount(ItemOrb, o.second, 1);
    }
    if (start.count("EggBlue")) {
        // The egg numbers do not follow the orbs': red is 3 and yellow is 2. They are the slots
        // given to setItemCount, so keep them as they are.
        const std::pair<const char*, int> eggs[] = {
            {"EggBlue", 0}, {"EggGreen", 1}, {"EggRed", 3}, {"EggYellow", 2}};
        for (const auto& e : eggs)
            if (flag(e.first)) Interface::setItemCount(ItemEgg, e.second, 1);
    }
    if (start.count("ForestBook")) {
        const std::pair<const char*, int> books[] = {
            {"ForestBook", 0}, {"SwampBook", 1}, {"SnowBook", 2}, {"LavaBook", 3}};
        for (const auto& b : books)
            if (flag(b.first)) Interface::setItemCount(ItemBook, b.second, 1);
    }
    if (flag("MusicomAvailable")) Interface::setItemCount(ItemMusicom, 0, 1);
    // Keys the zone starts with, for its key doors.
    if (start.count("Keys")) Interface::setItemCount(ItemKey, 0, clampedInt(start["Keys"], 0, 99, fileName, "Keys"));
    // A block without this list makes all the runes available; with it, each rune not listed as
    // true is unavailable.
    if (start.count("RunesAvailable")) {
        ValueMap& runes = start["RunesAvailable"].asValueMap();
        for (int i = 0; i < RuneLetterCount; ++i) {
            std::string key = std::string("rune") + runeSyllables[i];
            runeAvailable[size_t(i)] = runes.count(key) && runes[key].asBool();
        }
    } else {
        runeAvailable.fill(true);
    }
    if (start.count("ItemsQuest")) {
        ValueMap& quest = start["ItemsQuest"].asValueMap();
        for (int i = 0; i < 12; ++i)
            Interface::setItemCount(
                ItemQuest, i, quest.count(kQuestItems[i]) && quest[kQuestItems[i]].asBool() ? 1 : 0);
    }
    // Level 0 of both is given whatever the block says, so the tunic and sword loops start at 1
    // while the ring loop starts at 0. ClothLvl 3 adds tunics 1 and 2, three in all; RingLvl 2
    // adds rings 0 and 1.
    Interface::addItem(ItemTunic, 0, 1);
    Interface::addItem(ItemSword, 0, 1);
    // Levels go no further than their tables: four tunics, two rings, three swords.
    if (start.count("ClothLvl"))
        for (int i = 1, n = clampedInt(start["ClothLvl"], 0, 4, fileName, "ClothLvl"); i < n; ++i)
            Interface::addItem(ItemTunic, i, 1);
    if (start.count("RingLvl"))
        for (int i = 0, n = clampedInt(start["RingLvl"], 0, 2, fileName, "RingLvl"); i < n; ++i)
            Interface::addItem(ItemRing, i, 1);
    if (start.count("SwordLvl"))
        for (int i = 1, n = clampedInt(start["SwordLvl"], 0, 3, fileName, "SwordLvl"); i < n; ++i)
            Interface::addItem(ItemSword, i, 1);
}

void GameMap::loadSheetTextures() {
    for (const std::string& name : neededSheets) {
        // The names were made by adding suffixes, with no check that such a sheet exists, so one
        // without a texture is skipped.
        if (!getTextureFromArchive("assets.dat", name + ".png")) continue;
        loadSpriteSheet(name);
    }
}

// Null when no room has the id; of two rooms with the same id, the one loaded first is found.
GameRoom* GameMap::findRoom(int roomId) const {
    for (GameRoom* room : rooms)
        if (room->roomId == roomId) return room;
    return nullptr;
}

namespace {

// Whether the room's data hold an object that `wanted` accepts; read before the room is built.
bool roomHolds(const GameRoom* room, const std::function<bool(const ValueMap&)>& wanted) {
    auto objects = room->roomDictionary.find("Objects");
    if (objects == room->roomDictionary.end() || objects->second.getType() != Value::Type::MAP) return false;
    for (const auto& entry : objects->second.asValueMap())
        if (entry.second.getType() == Value::Type::MAP && wanted(entry.second.asValueMap())) return true;
    return false;
}

bool roomHoldsClass(const GameRoom* room, const char* className) {
    // The class is the one ObjectFactory::choose derives from the data, so the question can be
    // answered for a room whose objects do not exist yet.
    return roomHolds(room, [className](const ValueMap& data) { return ObjectFactory::choose(data).className == className; });
}

} // namespace

// An unknown room counts as playing no last scene; callers check for its existence themselves.
bool GameMap::playsLastScene(int roomId) const {
    const GameRoom* room = findRoom(roomId);
    return room && (roomHoldsClass(room, "RoomContinue") || roomHoldsClass(room, "PlimboEden"));
}

namespace {

// The data of the first object of the room's data that `wanted` accepts; null when none.
const ValueMap* objectDataIn(const GameRoom* room, const std::function<bool(const ValueMap&)>& wanted) {
    // The pointer returned leads into the room's own dictionary and holds only while that is left
    // unchanged. The dictionary is unordered, so "first" among several matches is not the order of
    // the map file.
    auto objects = room->roomDictionary.find("Objects");
    if (objects == room->roomDictionary.end() || objects->second.getType() != Value::Type::MAP) return nullptr;
    for (const auto& entry : objects->second.asValueMap())
        if (entry.second.getType() == Value::Type::MAP && wanted(entry.second.asValueMap())) return &entry.second.asValueMap();
    return nullptr;
}

const ValueMap* objectDataOfClass(const GameRoom* room, const char* className) {
    return objectDataIn(room, [className](const ValueMap& data) { return ObjectFactory::choose(data).className == className; });
}

// Where the object of that data stands once its room is built.
Vec2 builtPlaceOf(const ValueMap& data) {
    return GameObject::wholePixel(PointFromString(valueOr(data, "Position").asString()));
}

bool placeOfClass(const GameRoom* room, const char* className, Vec2* at) {
    const ValueMap* data = objectDataOfClass(room, className);
    // When the room has no such object `at` is left as it was, so the result must be checked
    // before using it.
    if (data) *at = builtPlaceOf(*data);
    return data != nullptr;
}

// A coordinate to the hundredth of a pixel, without the decimals of a whole one: a place a hair
// inside a floor is not named as the place on it.
std::string coordinateText(float v) {
    // Large enough for any float: the greatest takes 39 digits before the point, plus a sign, two
    // decimals and the closing zero.
    char text[48];
    snprintf(text, sizeof text, "%.2f", double(v));
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        // "12.50" becomes "12.5"; "12.00" becomes "12." and then loses the point. Text without a
        // point, such as "inf", is not trimmed.
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
    }
    // A small negative such as -0.001 prints as "-0.00" and is trimmed to "-0", which is shown as
    // plain 0.
    return out == "-0" ? "0" : out;
}

std::string pointText(const Vec2& at) {
    return coordinateText(at.x) + "," + coordinateText(at.y);
}

// A place of the map named in a refusal: where it is and in which room.
std::string placeText(int roomId, const Vec2& at) {
    return "the place " + pointText(at) + " in room " + std::to_string(roomId);
}

// The reasons a way cannot land her, each place it tried named once: a place tried twice (a start
// point asked for, then tried as the room's start) says why the first time only.
class RefusedPlaceList {
public:
    // Whether she stands at the place; its reason, with what the place is, when it is new.
    bool stands(const GameMap& map, int roomId, const Vec2& at, const std::string& what) {
        std::string why;
        if (map.standsAt(roomId, at, &why)) return true;
        // The key uses the printed hundredths, so 10.001 and 10.004 count as one place, just as
        // they would read alike in the message.
        const std::string key = std::to_string(roomId) + " " + pointText(at);
        if (std::find(places.begin(), places.end(), key) == places.end()) {
            places.push_back(key);
            add(what + why);
        }
        return false;
    }
    // A reason that names no place; the same words once.
    void add(const std::string& reason) {
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
    }
    std::string text() const {
        std::string all;
        for (const std::string& reason : reasons)
            all += (all.empty() ? "" : "; ") + reason;
        return all;
    }

private:
    // Kept apart from the reasons because one place can be refused under different lead-ins, such
    // as "its start point: " and "its start: ", and comparing the texts would not find the repeat.
    std::vector<std::string> places;
    std::vector<std::string> reasons;
};

} // namespace

// The tests run from the coarse to the fine, each relying on those before it: `box` is filled by
// ownExtent, and a NaN must be caught before the box comparisons, which it would pass. `why` must
// not be null and is written only when the answer is false.
bool GameMap::standsAt(int roomId, const Vec2& at, std::string* why) const {
    const GameRoom* room = findRoom(roomId);
    Rect box;
    const std::string place = placeText(roomId, at);
    if (!room) {
        *why = "it has no room " + std::to_string(roomId);
    } else if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
        *why = place + " is no place at all";
    } else if (!room->ownExtent(&box)) {
        *why = "room " + std::to_string(roomId) + " has no level piece to stand on";
    } else if (at.x < box.getMinX() || at.x > box.getMaxX() || at.y < box.getMinY() || at.y > box.getMaxY()) {
        *why = place + " lies outside the room, " + pointText(box.origin) + " to " +
               pointText(Vec2(box.getMaxX(), box.getMaxY()));
    } else {
        // Her own body there, as the physics will treat it.
        const GameRoom::Footing footing = room->footing(GameRoom::heroineBody(at));
        switch (footing.kind) {
        case GameRoom::Footing::Floor:
            return true;
        // With the room's lowest piece at 0, an exit whose top is at -200 still counts as footing
        // and one at -300 does not, since beyondRoom allows 270 below the room.
        case GameRoom::Footing::Exit:
            // An exit zone takes her on only if she reaches it before the catch does.
            if (!beyondRoom(box, Vec2(at.x, footing.top))) return true;
            *why = "under " + place + " only an exit zone lies, beyond the room";
            break;
        case GameRoom::Footing::InsideBlock:
            *why = place + " lies inside a block, which does not hold her";
            break;
        case GameRoom::Footing::UnderCeiling:
            *why = place + " lies under a ceiling slope, which pushes her down through her floor";
            break;
        case GameRoom::Footing::Nothing:
            *why = "nothing under " + place + " holds her";
            break;
        }
    }
    return false;
}

// Gives the point where her centre goes for landing on an object, from its data alone. canLand
// uses it before the room is entered and enterRoomAt when setting her down, so a change here keeps
// both in step.
bool GameMap::landingOn(const ValueMap& object, Vec2* at, float heroineHeight) {
    const std::string kind = ObjectFactory::choose(object).className;
    const Vec2 place = builtPlaceOf(object);
    if (kind == "StartingGame") {
        *at = place;
        return true;
    }
    if (kind == "Teleporter") {
        // A pad's arrival lets her body hold only once she has sunk to within its reach.
        *at = place + Vec2(0, kPadLandingReach);
        return true;
    }
    const auto& sizes = ObjectFactory::arrivalSizes();
    auto measure = sizes.find(kind);
    // A kind without an entry in the size table is nothing she can arrive on; `at` stays unset and
    // the callers turn to a start point.
    if (measure == sizes.end()) return false;
    // Her picture's bottom and the object's on one line: her feet, just over it.
    const float height = measure->second(object).height;
    *at = place + Vec2(0, heroineHeight / 2 - height / 2 + 0.001f);
    return true;
}

bool GameMap::askedSpot(int roomId, Landing landing, int objectId, const Vec2& spot, Vec2* at) const {
    // Answered before the room is looked up, because the map's start does not depend on roomId.
    // The same case in the switch below is therefore not reached.
    if (landing == Landing::MapStart) {
        if (!hasFallbackStart()) return false;
        *at = fallbackPosition;
        return true;
    }
    const GameRoom* room = findRoom(roomId);
    if (!room) return false;
    const ValueMap* object = nullptr;
    switch (landing) {
    case Landing::Object:
        if (objectId < 0) return false;
        // An object without an ID is passed over; it does not match id 0.
        object = objectDataIn(room, [objectId](const ValueMap& data) {
            auto id = data.find("ID");
            return id != data.end() && id->second.asInt() == objectId;
        });
        break;
    case Landing::StartPoint:
        object = objectDataOfClass(room, "StartingGame");
        break;
    case Landing::Teleporter:
        object = objectDataOfClass(room, "Teleporter");
        break;
    case Landing::OpenDoor:
        object = objectDataOfClass(room, "DoorOpened");
        break;
    case Landing::Anywhere:
        *at = spot;
        return true;
    case Landing::MapStart:
        break;
    }
    // False both when the object is missing and when it is there but of a kind landingOn cannot
    // measure.
    return object && landingOn(*object, at);
}

bool GameMap::roomStartStands(int roomId, std::string* why) const {
    const GameRoom* room = findRoom(roomId);
    Vec2 at;
    if (room && placeOfClass(room, "StartingGame", &at)) {
        // A start point that exists but cannot hold her ends the question here; the map's start is
        // not tried in its place. Callers that want it go to standAtMapStart.
        if (standsAt(roomId, at, why)) return true;
        *why = "its start point: " + *why;
        return false;
    }
    // The map's start speaks for this room only when it lies in it.
    if (roomId == fallbackRoomId && hasFallbackStart()) return mapStartStands(why);
    *why = "it has no start point";
    return false;
}

bool GameMap::mapStartStands(std::string* why) const {
    if (!hasFallbackStart()) {
        *why = "it gives no start of its own";
        return false;
    }
    if (standsAt(fallbackRoomId, fallbackPosition, why)) return true;
    *why = "its start: " + *why;
    return false;
}

void GameMap::logRefusal(int roomId, const std::string& why, const std::string& instead) const {
    log("%s cannot be entered at room %d (%s): %s", fileName.c_str(), roomId, why.c_str(), instead.c_str());
}

bool GameMap::beyondRoom(const Rect& own, const Vec2& at) {
    // A screen of the game: how far she may be from the room's pieces (a jump over its top, a fall
    // through an open bottom into the exit below) and still be in it.
    constexpr float kScreenWidth = 480, kScreenHeight = 270;
    // Tested first because comparisons with NaN are false, which would count such a place as
    // inside.
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return true;
    // For pieces spanning (0, 0) to (960, 540), she is still in the room from -480 to 1440 across
    // and from -270 to 810 up.
    return at.x < own.getMinX() - kScreenWidth || at.x > own.getMaxX() + kScreenWidth ||
           at.y < own.getMinY() - kScreenHeight || at.y > own.getMaxY() + kScreenHeight;
}

bool GameMap::outOfRoom(const Vec2& at) const {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return true;
    Rect box;
    if (currentRoom && currentRoom->ownExtent(&box)) return beyondRoom(box, at);
    // Without level pieces to measure there are no sides or top to leave by; only a fall of more
    // than 270 below the bottom found by enterRoom counts.
    return at.y < roomBottom - 270;
}

// Tries the places in the order the entering methods fall back through them: the spot asked for,
// the room's start point, the map's start. One that holds her is enough; `why` is written only on
// refusal.
bool GameMap::canLand(int roomId, Landing landing, int objectId, bool inControl, std::string* why, const Vec2& spot) const {
    const int landingRoom = landing == Landing::MapStart ? fallbackRoomId : roomId;
    const GameRoom* room = findRoom(landingRoom);
    // The room number -1 stands for a map that gave no start, which has its own wording.
    if (!room) {
        *why = landing != Landing::MapStart ? "it has no such room"
               : fallbackRoomId == -1       ? "it gives no start of its own"
                                            : "it has no room " + std::to_string(fallbackRoomId) + " to start in";
        return false;
    }
    std::string what;
    switch (landing) {
    case Landing::Object:
        what = "object " + std::to_string(objectId);
        break;
    case Landing::StartPoint:
        what = "a start point";
        break;
    case Landing::Teleporter:
        what = "a teleporter pad";
        break;
    case Landing::OpenDoor:
        what = "an open door";
        break;
    case Landing::MapStart:
        what = "the map's start";
        break;
    case Landing::Anywhere:
        what = "the place";
        break;
    }
    Vec2 at, start;
    const bool present = askedSpot(landingRoom, landing, objectId, spot, &at);
    const bool startPoint = placeOfClass(room, "StartingGame", &start);
    RefusedPlaceList refused;
    if (!present) refused.add("it holds no " + what);
    bool stands = present && refused.stands(*this, landingRoom, at, "");
    // Entering the room stands her on its start point, else on the map's start, when what was
    // asked for is missing or no place to stand; a room without a start point of its own falls
    // to the map's start. Each place is tried once.
    if (!stands && startPoint) stands = refused.stands(*this, landingRoom, start, "its start point: ");
    // In the map's start room a missing start point is no reason yet, since the next line tries
    // the map's start in that very room.
    if (!stands && !startPoint && landingRoom != fallbackRoomId) refused.add("it has no start point");
    if (!stands && hasFallbackStart()) stands = refused.stands(*this, fallbackRoomId, fallbackPosition, "its start: ");
    if (!stands && !hasFallbackStart()) refused.add("it gives no start of its own");
    // When there was no place at all to try, one sentence says so; otherwise the collected reasons
    // are joined, the place asked for first.
    if (!stands) {
        *why = !present && !startPoint && !hasFallbackStart()
                   ? "it holds neither " + what + ", nor a start point, and the map gives no start"
                   : refused.text();
        return false;
    }
    // Having a place to stand is not enough for a caller that needs her under the player's
    // control.
    if (inControl && playsLastScene(room->roomId)) {
        *why = "its room plays a last scene, where she never gets control";
        return false;
    }
    return true;
}

void GameMap::enterRoom(int roomId) {
    if (currentRoom) {
        // Stops the map's update while the rooms are swapped; it is scheduled again only once a
        // new room is in place, so an unknown room leaves it stopped.
        unscheduleUpdate();
        currentRoom->leave();
        // Otherwise the camera would go on moving the layer of the room just left.
        if (camera) camera->layer = nullptr;
    }
    GameRoom* room = findRoom(roomId);
    if (room) {
        // The pointer changes only now, after the old room has left; when no such room exists the
        // old one has left all the same, and currentRoom becomes null below.
        currentRoom = room;
        if (!room->built && !room->getParent())
            addChild(room, SceneOrder::kRooms);
        else
            room->setVisible(true);
        // Heroine and camera are handed over first so that the room has them when enter runs.
        room->player = player;
        room->camera = camera;
        room->enter();
        if (camera) {
            camera->layer = room;
            // Set outright, not glided to: otherwise the view would sweep over from where it stood
            // in the last room.
            if (player) camera->position = player->getObjectPosition();
            camera->bounds = room->getCameraLimits();
            camera->secondaryBounds = room->getCameraLimitsBis();
            camera->setRoomArea(Camera2D::roomAreaOf(camera->bounds, camera->secondaryBounds));
        }

        float scale = room->cameraZoomFrom;
        setScale(scale);
        if (camera) camera->zoom = scale;
        // At scale 1.5 this is (120, 67.5). update repeats the same formula while the zoom below
        // changes the scale, so the two must stay alike.
        setPosition((scale - 1) * 480 * 0.5f, (scale - 1) * 270 * 0.5f);
        // Ends a zoom still running from the last room, which would pull the scale against the new
        // one.
        stopAllActions();
        runAction(ScaleTo::create(1.0f, room->cameraZoomTo));

        // Weather is rebuilt on each entry, even between two rooms of the same kind, because the
        // intensity comes from the room.
        removeRain();
        removeSnow();
        if (room->meteoKind == MeteoRain) startRain(room->meteoIntensity);
        if (room->meteoKind == MeteoSnow) startSnow(room->meteoIntensity);

        // A background of the same name is kept and runs on unbroken from room to room; only a
        // different one is taken down.
        if (background && background->getBackgroundName() != room->getBackgroundName()) {
            background->camera = nullptr;
            background->unloadLayerFrames();
            background->removeFromParent();
            background = nullptr;
        }
        if (!background && !room->getBackgroundName().empty()) {
            background = SpriteBackgrounds::create(room->getBackgroundName());
            if (background) {
                background->camera = camera;
                addChild(background, SceneOrder::kBackground);
            }
        }
        roomBottom = 0;
        Rect own;
        // The room's own pieces decide its bottom; the search through the physics colliders is for
        // a room that cannot tell its extent.
        if (room->ownExtent(&own)) {
            roomBottom = own.getMinY();
        } else {
            bool any = false;
            for (Collider* piece : PhysicEngine::getInstance()->getColliders()) {
                // Triggers are not ground, and the heroine and her companion may stand anywhere,
                // so none of them may set the bottom.
                if (piece->trigger || piece->owner == player || piece->owner == companion) continue;
                const float bottom = piece->getRect().getMinY();
                if (!std::isfinite(bottom)) continue;
                // The first piece replaces the starting 0 instead of being compared with it:
                // bottoms of 100 and 40 give 40, not 0.
                roomBottom = any ? std::min(roomBottom, bottom) : bottom;
                any = true;
            }
        }
        scheduleUpdateWithPriority(0);
    } else {
        currentRoom = nullptr;
        CCLOG("GameMap: %s has no room %d", fileName.c_str(), roomId);
    }
    // Let go only now that the new room has been entered: until then this layer holds the batch
    // nodes unload put aside.
    if (holderLayer) {
        holderLayer->removeFromParent();
        holderLayer = nullptr;
    }
}

// Moves heroine, companion and camera together. Setting the camera as well makes the view start on
// her instead of gliding from her old place.
void GameMap::placeHeroine(const Vec2& at) {
    if (!player) return;
    player->setObjectPosition(at);
    if (companion) companion->setObjectPosition(at + Vec2(16, -22));
    if (camera) camera->position = at;
}

void GameMap::standUnderStart(GameObject* start) {
    if (start) placeHeroine(floorUnderStart(start));
}

// Drops her from the start point to the highest floor below it, within the beam's height. If the
// beam, the heroine's collider or a floor is missing, she gets the point itself.
Vec2 GameMap::floorUnderStart(GameObject* start) const {
    const Vec2 at = start->getObjectPosition();
    Collider* column = start->triggerCollider;
    float floor = 0;
    if (!column || !player || !player->collider) return at;
    // Her own column under the point: what she would come down on, dropped from it.
    const Rect beam = column->getRect();
    const float width = player->collider->getSize().x;
    // Half a pixel is taken off each side, because intersectsRect counts touching edges: at x 100
    // with width 20 the reach runs from 90.5 to 109.5, and a wall just beside her is not taken for
    // a floor.
    const Rect reach(at.x - width / 2 + 0.5f, beam.getMinY(), width - 1, beam.size.height);
    if (!floorIn(reach, at.y, &floor)) return at;
    // A floor at 50 and a height of 40 put her centre at 70.001, feet just above the surface.
    return Vec2(at.x, floor + player->objectSize.height / 2 + 0.001f);
}

// Finds the highest top at or below belowY among the solid pieces that meet `reach`. `top` is
// written only when one is found.
bool GameMap::floorIn(const Rect& reach, float belowY, float* top) const {
    Collider* feet = player ? player->collider : nullptr;
    if (!feet) return false;
    PhysicEngine* engine = PhysicEngine::getInstance();
    bool found = false;
    for (Collider* piece : engine->getColliders()) {
        if (piece->trigger || !piece->enabled || piece->owner == player || piece->owner == companion) continue;
        // What the physics lets her pass through cannot hold her, so it is no floor here either.
        if (engine->ignores(feet, piece)) continue;
        const Rect r = piece->getRect();
        const float pieceTop = r.getMaxY();
        if (pieceTop > belowY || !r.intersectsRect(reach)) continue;
        if (!found || pieceTop > *top) *top = pieceTop;
        found = true;
    }
    return found;
}

// Falls back to the map's start when there is no room, no start point or no footing under it.
// `otherwise` is the log's wording for what happens if that fails too; false means she was not
// moved.
bool GameMap::standAtRoomStart(const char* otherwise) {
    if (!currentRoom || !player) return standAtMapStart(otherwise);
    GameObject* start = currentRoom->findObjectByName("StartingGame");
    auto* point = dynamic_cast<StartPoint*>(start);
    if (!point) return standAtMapStart(otherwise);
    std::string why;
    if (!roomStartStands(currentRoom->roomId, &why)) {
        logRefusal(currentRoom->roomId, why, hasFallbackStart() ? "she stands at the map's start" : otherwise);
        return standAtMapStart(otherwise);
    }
    standUnderStart(start);
    point->setArrived();
    return true;
}

// Finds the place standAtRoomStart would use, or the map's start if it lies in this room, but
// moves nobody and logs nothing.
bool GameMap::roomStartSpot(Vec2* at) const {
    if (!currentRoom || !player) return false;
    std::string why;
    if (!roomStartStands(currentRoom->roomId, &why)) return false;
    GameObject* start = currentRoom->findObjectByName("StartingGame");
    if (dynamic_cast<StartPoint*>(start)) {
        *at = floorUnderStart(start);
        return true;
    }
    if (currentRoom->roomId != fallbackRoomId) return false;
    *at = fallbackPosition;
    return true;
}

bool GameMap::standAtMapStart(const char* otherwise) {
    if (!player || !hasFallbackStart()) return false;
    std::string why;
    // Checked before entering, so a refusal leaves both the current room and the heroine as they
    // were.
    if (!mapStartStands(&why)) {
        logRefusal(fallbackRoomId, why, otherwise);
        return false;
    }
    // Skipped when she is already there, as entering again would leave and restart the room. The
    // check above proved that the room exists, so currentRoom is set afterwards.
    if (!currentRoom || currentRoom->roomId != fallbackRoomId) enterRoom(fallbackRoomId);
    placeHeroine(fallbackPosition);
    if (auto* point = dynamic_cast<StartPoint*>(currentRoom->findObjectByName("StartingGame"))) point->setArrived();
    return true;
}

// With objectId -1 she comes in through the start point's arrival; with another id she is set down
// on that object. A missing target sends her to a start instead, and the result is false only if
// that fails too.
bool GameMap::enterRoomAt(int roomId, int objectId) {
    enterRoom(roomId);
    GameObject* startObject = ObjectRegistry::findObjectByName("StartingGame");
    auto* start = dynamic_cast<StartPoint*>(startObject);
    if (!start) startObject = nullptr;
    // With no heroine there is nobody to place, and entering the room was all there was to do.
    if (!player) return true;
    if (objectId == -1) {
        if (start) {
            placeHeroine(startObject->getObjectPosition());
            start->playPlayerArrival();
            return true;
        }
        log("%s: room %d has no start point; she starts at the map's start", fileName.c_str(), roomId);
        return standAtMapStart();
    }
    // Any other negative id names no object: taken as a missing one, not as no place at all.
    GameObject* target = objectId >= 0 ? ObjectRegistry::findObjectById(objectId) : nullptr;
    // Only an object of the room entered: one of another room stands where this room has nothing.
    if (target && currentRoom) {
        const auto& here = currentRoom->objects;
        if (std::find(here.begin(), here.end(), target) == here.end()) target = nullptr;
    }
    // Set down as the check of the way measured her: the same measure of what she lands on.
    Vec2 at;
    // The start point is let through without landingOn, since it is handled separately below; for
    // any other target this call also fills `at`.
    if (!target || (target != startObject && !landingOn(target->data, &at, player->objectSize.height))) {
        log("%s: room %d has no object %d; she starts at the room's start point", fileName.c_str(), roomId, objectId);
        return standAtRoomStart();
    }
    if (target == startObject) {
        // The start point hangs over the floor at the top of its beam; centring her on its
        // beam would sink her into the floor, so she stands on the floor under it.
        placeHeroine(floorUnderStart(startObject));
    } else {
        placeHeroine(at);
    }
    // Marked even when she landed on another object, because playPlayerArrival was not called on
    // this path.
    if (start) start->setArrived();
    return true;
}

bool GameMap::startFromMapData() {
    if (!applyMapStartData) return false;
    if (player) {
        // Placed before the room is entered, because enterRoom copies her position to the camera.
        // The line for the camera below matters when there is no heroine.
        player->setObjectPosition(startPosition);
        if (companion) companion->setObjectPosition(startPosition + Vec2(-36, 12));
    }
    if (camera) camera->position = startPosition;
    enterRoom(startRoomId);
    Interface::setHeartContainers(startLife);
    // From here on, maps loaded later neither read their start block's items nor place her by it.
    applyMapStartData = false;
    if (auto* start = dynamic_cast<StartPoint*>(ObjectRegistry::findObjectByName("StartingGame")))
        start->setArrived();
    return true;
}

// Progress is kept under the map's name. It is looked up with find so that a map without saved
// progress does not gain an empty entry.
void GameMap::loadCurrentRoomState(ValueMap& progress) {
    auto it = progress.find(mapName);
    if (it == progress.end() || !currentRoom) return;
    currentRoom->loadState(it->second.asValueMap());
}

// The order matters: the current room leaves while its objects still exist, the shared batch nodes
// are moved to a holding layer, and only then are the rooms' objects destroyed.
void GameMap::unload() {
    if (currentRoom) {
        unscheduleUpdate();
        currentRoom->leave();
        if (camera) camera->layer = nullptr;
    }
    removeRain();
    removeSnow();
    if (background && currentRoom) {
        background->camera = nullptr;
        background->unloadLayerFrames();
        background->removeFromParent();
        background = nullptr;
    }
    // The heroine's and the companion's sprites wait in a holding layer for the next room.
    LayersGesture* holder = LayersGesture::create();
    addChild(holder, SceneOrder::kRooms);
    moveBatchNode(holder, "playerSpriteSheet6", "playerSpriteSheet");
    moveBatchNode(holder, "plimbo6", "plimbo");
    holderLayer = holder;
    // moveBatchNode puts the former layer back each time, and that one belongs to a room about to
    // go, so the holder is made current here for good.
    LayersGesture::current = holder;

    for (GameRoom* room : rooms) {
        room->destroyObjects();
        room->release();
    }
    rooms.clear();
    currentRoom = nullptr;
}

void GameMap::startRain(float intensity) {
    rainBack = Rain::create(camera, intensity, 0.6f);
    rainFront = Rain::create(camera, intensity, 1.0f);
    rainImpacts = RainImpacts::create(intensity);
    // All three parts or none: removeRain does nothing unless all are set, so a partial set would
    // never be taken down.
    if (!rainBack || !rainFront || !rainImpacts) {
        rainBack = rainFront = nullptr;
        rainImpacts = nullptr;
        return;
    }
    addChild(rainBack, SceneOrder::kWeatherBehind);
    addChild(rainFront, SceneOrder::kWeatherInFront);
    // The layers are held by the scene as children; the impacts are not added to it, so the map
    // keeps its own reference.
    rainImpacts->retain();
    if (!rainBack->isActive()) rainBack->activate(kRainPriority);
    if (!rainFront->isActive()) rainFront->activate(kRainPriority);
    if (!rainImpacts->active) rainImpacts->activate();
    WeatherLayer::rainActive = true;
}

void GameMap::startSnow(float intensity) {
    snowBack = Snow::create(camera, intensity, 0.6f);
    snowFront = Snow::create(camera, intensity, 1.0f);
    // As with the rain, a single layer is not kept, because removeSnow acts only on the pair.
    if (!snowBack || !snowFront) {
        snowBack = snowFront = nullptr;
        return;
    }
    addChild(snowBack, SceneOrder::kWeatherBehind);
    addChild(snowFront, SceneOrder::kWeatherInFront);
    snowBack->activate(kSnowPriority);
    snowFront->activate(kSnowPriority);
}

void GameMap::removeRain() {
    // Makes a second call harmless: update calls this on every frame in a room without rain.
    if (!rainBack || !rainFront || !rainImpacts) return;
    rainBack->deactivate();
    rainFront->deactivate();
    rainImpacts->deactivate();
    WeatherLayer::rainActive = false;
    rainBack->removeFromParent();
    rainFront->removeFromParent();
    rainImpacts->release();
    rainBack = rainFront = nullptr;
    rainImpacts = nullptr;
}

void GameMap::removeSnow() {
    if (!snowBack || !snowFront) return;
    snowBack->deactivate();
    snowFront->deactivate();
    snowBack->removeFromParent();
    snowFront->removeFromParent();
    snowBack = snowFront = nullptr;
}

void GameMap::setRainActive(bool on) {
    // Pauses or resumes the rain without dropping its layers. Those already in the wanted state
    // are passed over, so activate is not called twice in a row.
    for (Rain* layer : {rainBack, rainFront})
        if (layer && layer->isActive() != on) {
            if (on)
                layer->activate(kRainPriority);
            else
                layer->deactivate();
        }
    if (rainImpacts && rainImpacts->active != on) {
        if (on)
            rainImpacts->activate();
        else
            rainImpacts->deactivate();
    }
    WeatherLayer::rainActive = on;
}

void GameMap::setSnowActive(bool on) {
    for (Snow* layer : {snowBack, snowFront})
        if (layer && layer->isActive() != on) {
            if (on)
                layer->activate(kSnowPriority);
            else
                layer->deactivate();
        }
}

void GameMap::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // Null when the pass is switched off or there is no room, and the map is then drawn without
    // light.
    LightingShader* lighting = LightingShader::passEnabled && currentRoom ? currentRoom->lighting : nullptr;
    if (background) background->lighting = lighting;
    // Marks where the map's own quads begin in the queue, so that drawPass can tell them from what
    // was queued earlier in the frame.
    const size_t firstQuad = renderer->getQueuedQuads().size();
    Layer::visit(renderer, parentTransform, parentFlags);
    // The pointer belongs to the current room, which may change before the next frame, so the
    // background keeps it only during the visit.
    if (background) background->lighting = nullptr;
    // Has to follow the visit, as the quads it starts from are queued there.
    if (lighting) lighting->drawPass(renderer, lightBackground, LightingShader::fadeFactor, firstQuad);
}

void GameMap::update(float) {
    float s = getScale();
    // The running zoom changes the map's scale; passing it on lets the camera work out how much of
    // the room is visible.
    if (camera) camera->zoom = s;
    setPosition((s - 1) * 480 * 0.5f, (s - 1) * 270 * 0.5f);

    // Deferred removal, last registered first; the registry shrinks as we go.
    for (size_t i = GameObject::allObjects.size(); i-- > 0;) {
        // Destroying one object can take others with it: if five become two at index 4, indexes 3
        // and 2 no longer exist and are skipped.
        if (i >= GameObject::allObjects.size()) continue;
        GameObject* object = GameObject::allObjects[i];
        if (!object->markedForRemoval) continue;
        object->retain(); // alive until every list has let go of it
        object->destroyObject();
        if (currentRoom) {
            auto& list = currentRoom->objects;
            auto found = std::find(list.begin(), list.end(), object);
            // An object that is not in the room's list has no room reference, and releasing one
            // for it would free it too early.
            if (found != list.end()) {
                list.erase(found);
                object->release(); // the room's reference
            }
        }
        object->release(); // the registry's reference
        // Gives back the reference taken at the top of the loop; it must come last, since the
        // object may be freed here.
        object->release();
    }

    if (currentRoom) {
        // A room's weather may be changed while she is in it. Layers that no longer fit are
        // dropped here, but new ones are started only by enterRoom.
        if (currentRoom->meteoKind != MeteoRain) removeRain();
        if (currentRoom->meteoKind != MeteoSnow) removeSnow();
    }
}
