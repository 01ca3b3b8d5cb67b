// DoorOpened: a 24 x 36 trigger, always open.
#include "objects/DoorOpened.h"

// Sets up a passage that is unlocked and open from the start, its trigger sized by constants
// instead of a leaf, and typed both "DoorOpened" and "Door".
USING_NS_CC;

DoorOpened* DoorOpened::create(ValueMap& data) {
    return MapTP::make<DoorOpened>(data);
}

bool DoorOpened::initWithData(ValueMap& data) {
    if (!MapTP::initWithData(data)) return false;
    return init();
}

bool DoorOpened::init() {
    needsAction = 1;
    lockKind = NoLock;
    locked = false;
    opened = true;
    outDirection = OutCenter;
    setDoorTrigger(kWidth, kHeight);
    addType("DoorOpened");
    addType("Door");
    setName("Door");
    return true;
}
