// DoorOrbLocked: its lock kind and unlock show.
#include "objects/DoorOrbLocked.h"

USING_NS_CC;

DoorOrbLocked* DoorOrbLocked::create(ValueMap& data) {
    return MapTP::make<DoorOrbLocked>(data);
}

int DoorOrbLocked::setUpLockKind() const {
    if (lockerName == "door_lock_red") return RedOrbLock;
    if (lockerName == "door_lock_green") return GreenOrbLock;
    if (lockerName == "door_lock_blue") return BlueOrbLock;
    if (lockerName == "door_lock_yellow") return YellowOrbLock;
    // No orb opens it: it stays shut.
    log("door %d: unknown orb lock %s, no item opens it", id, lockerName.c_str());
    return NoLock;
}

void DoorOrbLocked::playUnlockShow(const std::function<void()>& onDone) {
    shortShow(onDone, true, 1.0f);
}
