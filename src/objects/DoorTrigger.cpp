// DoorTrigger: the contact exit's zone and direction.
#include "objects/DoorTrigger.h"

#include "physics/Collider.h"

// Builds an exit whose contact zone comes from the map's rectangle, while its own size stays a
// fixed square.
USING_NS_CC;

DoorTrigger* DoorTrigger::create(ValueMap& data) {
    return MapTP::make<DoorTrigger>(data);
}

bool DoorTrigger::initWithData(ValueMap& data) {
    if (!MapTP::initWithData(data)) return false;
    auto found = data.find("TriggerArea");
    // A missing or malformed rectangle is read as zero; that is logged, and the exit is still
    // created.
    const Rect area = RectFromString(found == data.end() ? std::string() : found->second.asString());
    if (area.size.width <= 0 || area.size.height <= 0) log("exit %d: no usable TriggerArea", id);
    Collider* zone = Collider::create(area.size.width, area.size.height, "Door", "MapTP", this);
    zone->setOffset(area.origin.x, area.origin.y);
    setTriggerCollider(zone);
    found = data.find("OutDirection");
    init();
    outDirection = directionFromName(found == data.end() ? std::string() : found->second.asString());
    return true;
}

bool DoorTrigger::init() {
    needsAction = 0;
    lockKind = NoLock;
    locked = false;
    addType("DoorTrigger");
    setName("DoorTrigger");
    return true;
}

void DoorTrigger::syncPosition() {
    MapTP::syncPosition();
    // Set after the base call, so the square stands whatever that call did to objectSize.
    objectSize = Size(kSide, kSide);
}
