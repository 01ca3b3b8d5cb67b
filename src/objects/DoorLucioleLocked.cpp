// DoorLucioleLocked: its lock kind and unlock show.
#include "objects/DoorLucioleLocked.h"

// Supplies the firefly lock's kind and picks the shared short show, with sparkles and a fade of
// 1.4 seconds.
USING_NS_CC;

DoorLucioleLocked* DoorLucioleLocked::create(ValueMap& data) {
    return MapTP::make<DoorLucioleLocked>(data);
}

int DoorLucioleLocked::setUpLockKind() const {
    return FireflyLock;
}

void DoorLucioleLocked::playUnlockShow(const std::function<void()>& onDone) {
    shortShow(onDone, true, 1.4f);
}
