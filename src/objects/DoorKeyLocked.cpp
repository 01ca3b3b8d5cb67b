// DoorKeyLocked: its lock kind and unlock show.
#include "objects/DoorKeyLocked.h"

USING_NS_CC;

DoorKeyLocked* DoorKeyLocked::create(ValueMap& data) {
    return MapTP::make<DoorKeyLocked>(data);
}

int DoorKeyLocked::setUpLockKind() const {
    return KeyLock;
}

void DoorKeyLocked::playUnlockShow(const std::function<void()>& onDone) {
    shortShow(onDone, false, 1.0f);
}
