// The arena's area, its doors and its kill count.
#include "events/KillEnnemiesEvent.h"

#include "audio/SoundEngine.h"
#include "effects/LayersGesture.h"
#include "objects/MagicalDoor.h"
#include "physics/Collider.h"
#include "world/GameRoom.h"

// Shuts the room's magical doors when the fight starts and opens them again once enough kills are
// counted. start gathers the doors and closes them, addKill counts, and the kill that meets the
// target opens that same list. armed allows one start per reset, while done ends the arena for
// good.
USING_NS_CC;

namespace {
constexpr int kDoorsOpenSound = 33; // "specialdoor_open"
}

KillEnnemiesEvent* KillEnnemiesEvent::create(ValueMap& data) {
    auto* arena = new KillEnnemiesEvent();
    if (!arena->initWithData(data)) {
        delete arena;
        return nullptr;
    }
    arena->autorelease();
    return arena;
}

bool KillEnnemiesEvent::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    // Must come before the data is read: init zeroes killsCount, and a zero target would make
    // start declare the arena over.
    init();
    const Size area = SizeFromString(data["SpriteSize"].asString());
    killsCount = data["KillsCount"].asInt();
    setTriggerCollider(Collider::create(area.width, area.height, "BossRoomEvent", "BossRoomEvent", this));
    syncPosition();
    return true;
}

bool KillEnnemiesEvent::init() {
    done = false;
    kills = 0;
    killsCount = 0;
    armed = true;
    setName("KillEnnemiesEvent");
    addType("KillEnnemiesEvent");
    return true;
}

// Only re-arms; done and the kills counted so far are kept.
void KillEnnemiesEvent::reset() { armed = true; }

void KillEnnemiesEvent::activate() {
    if (!done) GameObject::activate();
}

void KillEnnemiesEvent::deactivate() {
    if (!done) GameObject::deactivate();
}

void KillEnnemiesEvent::start() {
    if (!armed || done) return;
    armed = false;
    // A target no kill can reach would shut her in for good: such an arena is over at once.
    if (killsCount <= 0) {
        log("arena %d: KillsCount %d is not a positive count; the doors stay open", id, killsCount);
        done = true;
        return;
    }
    // Emptied first, since a start after reset would otherwise list each door twice.
    doors.clear();
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    if (room)
        for (GameObject* object : room->findObjectsByType("MagicalDoor"))
            if (auto* door = dynamic_cast<MagicalDoor*>(object)) doors.push_back(door);
    for (MagicalDoor* door : doors)
        door->setClosed(true);
}

void KillEnnemiesEvent::addKill() {
    ++kills;
    // Equality makes the doors open once: with a target of 3, the third kill opens them and a
    // fourth does nothing more.
    if (kills != killsCount) return;
    openDoors();
    done = true;
}

void KillEnnemiesEvent::openDoors() {
    SoundEngine::getInstance()->playEffect(kDoorsOpenSound);
    for (MagicalDoor* door : doors)
        door->setClosed(false);
}
