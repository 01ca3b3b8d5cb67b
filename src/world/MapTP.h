// The base of every door and room exit: where it leads (map, room, target object), whether it is
// locked and by what, the locked flag kept in the saved state, and the door's enter, open and
// close sequences, each ending in a callback. The door classes build their own sequences on it;
// the door never looks at the inventory and never travels: the heroine and the run do.
#pragma once

#include "actors/GameObject.h"
#include "actors/UpPlace.h"

#include <functional>
#include <string>

// What a door's show asks of the heroine: her controls taken and given back, and her standing
// pose. The heroine implements it; doors live below her and reach her through it.
class DoorHeroine {
public:
    // The heroine behind a registered object, or null when it is not her.
    static DoorHeroine* of(GameObject* object) { return dynamic_cast<DoorHeroine*>(object); }

    virtual void doorLockControls() = 0;
    virtual void doorUnlockControls() = 0;
    // Her standing animation, looped at that rate.
    virtual void doorStand(float fps) = 0;

protected:
    ~DoorHeroine() = default;
};

// The locks, with the items that open them (the heroine checks and spends them).
enum DoorLock : int {
    NoLock = 0,
    KeyLock = 1,
    RuneLock = 2,
    RedOrbLock = 3,
    GreenOrbLock = 4,
    BlueOrbLock = 5,
    YellowOrbLock = 6,
    SealedLock = 7,
    LavaKeyLock = 9,
    EggLock = 10,
    FireflyLock = 11,
    TokenLock = 12,
};

// The side of the room an exit leads out of.
enum OutDirection : int { OutCenter = -1, OutUp = 0, OutRight = 1, OutDown = 2, OutLeft = 3 };

class MapTP : public GameObject, public UpPlace {
public:
    // A door taken with Up answers it over its trigger, when it leads somewhere.
    Collider* upArea() const override;
    // The common object keys, then "LinkedMap", "LinkedRoom", "LinkedDoor" and "Locked". A missing
    // link reads 0; a mistyped or impossible one is logged and leads nowhere (-1).
    bool initWithData(cocos2d::ValueMap& dictionary) override;
    // The "Locked" flag of the door's own "Object_<id>" entry of the room's state.
    void saveState(cocos2d::ValueMap& roomState) override;
    void loadState(cocos2d::ValueMap& roomState) override;

    // A door made by code rather than from a map.
    virtual bool initWithTarget(cocos2d::Vec2 position, std::string map, int room, int door, bool isLocked);
    virtual void setLocked(bool value) { locked = value; }
    virtual void setOpened(bool value) { opened = value; }
    // The door's own sequence, then onDone; the base calls onDone at once.
    virtual void enter(const std::function<void()>& onDone);
    virtual void open(const std::function<void()>& onDone);
    virtual void close(const std::function<void()>& onDone);
    // The unlocked look, without any show (a door the saved state says is open).
    virtual void showUnlocked() {}

    std::string getLinkedMap() const { return linkedMap; }
    // An exit's "OutDirection": "Center", "Up", "Right", "Down", "Left" as -1..3; anything else -1.
    static int directionFromName(const std::string& name);

    // Makes an object of a door class from map data; null when its set-up refuses it. The door
    // classes befriend MapTP for it.
    template <class T> static T* make(cocos2d::ValueMap& data) {
        auto* door = new T();
        if (!door->initWithData(data)) {
            delete door;
            return nullptr;
        }
        door->autorelease();
        return door;
    }

    // Target map without extension; empty for a target inside the same map.
    std::string linkedMap;
    // -1: the door leads nowhere.
    int linkedRoom = -1;
    int linkedDoor = -1;
    bool locked = false;
    bool opened = false;
    // 1: taken with Up, with the leaf's and her own animations; 0: an exit taken on contact.
    int needsAction = 0;
    int lockKind = NoLock;
    int outDirection = OutCenter;

protected:
    MapTP() = default;
    // The collider every door owns: a trigger named "Door", tagged "MapTP", owned by the door.
    void setDoorTrigger(float width, float height);
};
