// MapTP: the door keys of a map object, the saved lock and the base sequences, which only call back.
#include "world/MapTP.h"

#include "physics/Collider.h"

// Reads where a door leads and whether it is locked, either from map data or from arguments, and
// carries the lock through the room's saved state. Both set-up paths end with the same name and
// type, the door closed and its exit direction at centre. A link of -1 marks a door that leads
// nowhere, and the check for Up relies on that value.
USING_NS_CC;

namespace {

// A link id from the map: missing reads 0 (a valid id); a value that is no number, or below -1,
// is reported and leads nowhere.
int readLink(const ValueMap& dictionary, const char* key, int objectId) {
    auto found = dictionary.find(key);
    if (found == dictionary.end()) return 0;
    const Value& value = found->second;
    const Value::Type type = value.getType();
    const bool numeric = type == Value::Type::INTEGER || type == Value::Type::FLOAT || type == Value::Type::DOUBLE;
    bool textNumber = false;
    if (type == Value::Type::STRING) {
        const std::string& text = value.asString();
        char* end = nullptr;
        // The end pointer must reach the terminator, so "12" passes while "12a" stops at the 'a'
        // and gives -1.
        std::strtol(text.c_str(), &end, 10);
        textNumber = !text.empty() && end && *end == '\0';
    }
    if (!numeric && !textNumber) {
        log("door %d: %s is not a number; the door leads nowhere", objectId, key);
        return -1;
    }
    const int id = value.asInt();
    if (id < -1) {
        log("door %d: %s %d is out of range; the door leads nowhere", objectId, key, id);
        return -1;
    }
    return id;
}

} // namespace

int MapTP::directionFromName(const std::string& name) {
    // The order must match OutDirection, since the index is returned as its value: "Down" is found
    // at 2, which is OutDown.
    static const char* const names[] = {"Up", "Right", "Down", "Left"};
    for (int i = 0; i < 4; ++i)
        if (name == names[i]) return i;
    return OutCenter;
}

bool MapTP::initWithData(ValueMap& dictionary) {
    if (!GameObject::initWithData(dictionary)) return false;
    auto found = dictionary.find("LinkedMap");
    linkedMap = found == dictionary.end() ? std::string() : found->second.asString();
    linkedRoom = readLink(dictionary, "LinkedRoom", id);
    linkedDoor = readLink(dictionary, "LinkedDoor", id);
    found = dictionary.find("Locked");
    locked = found != dictionary.end() && found->second.asBool();
    opened = false;
    outDirection = OutCenter;
    setName("MapTP");
    addType("MapTP");
    return true;
}

bool MapTP::initWithTarget(Vec2 position, std::string map, int room, int door, bool isLocked) {
    if (!GameObject::init()) return false;
    linkedMap = std::move(map);
    // These ids are stored as given, without the range check that map data goes through in
    // readLink.
    linkedRoom = room;
    linkedDoor = door;
    locked = isLocked;
    opened = false;
    outDirection = OutCenter;
    setObjectPosition(position);
    setName("MapTP");
    addType("MapTP");
    return true;
}

void MapTP::saveState(ValueMap& roomState) {
    savedStateEntry(roomState)["Locked"] = Value(locked);
}

void MapTP::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    if (!entry) return;
    auto found = entry->find("Locked");
    // An entry without the key counts as unlocked, whatever the map data set before; with no entry
    // at all, the earlier lock stays.
    locked = found != entry->end() && found->second.asBool();
    if (!locked) showUnlocked();
}

void MapTP::enter(const std::function<void()>& onDone) {
    // Calling an empty std::function throws, so a caller may pass none.
    if (onDone) onDone();
}

void MapTP::open(const std::function<void()>& onDone) {
    if (onDone) onDone();
}

void MapTP::close(const std::function<void()>& onDone) {
    if (onDone) onDone();
}

Collider* MapTP::upArea() const {
    // One -1 link is enough to silence the door, even when the other is valid.
    if (needsAction != 1 || linkedRoom == -1 || linkedDoor == -1) return nullptr;
    return triggerCollider;
}

void MapTP::setDoorTrigger(float width, float height) {
    setTriggerCollider(Collider::create(width, height, "Door", "MapTP", this));
}
