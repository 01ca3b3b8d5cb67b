// Dead zones.
#include "objects/DeadZone.h"

#include "physics/Collider.h"

// Turns the map data's TiledSize into a trigger collider on the object, so a zone of 3 by 2 tiles
// gets a box of 72 by 48 pixels.
USING_NS_CC;

DeadZone* DeadZone::create(ValueMap& data) {
    auto* zone = new DeadZone();
    if (!zone->initWithData(data)) {
        delete zone;
        return nullptr;
    }
    zone->autorelease();
    return zone;
}

bool DeadZone::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    const Size tiled = SizeFromString(data["TiledSize"].asString());
    setTriggerCollider(Collider::create(kTile * tiled.width, kTile * tiled.height, "DeadZone", "DeadZone", this));
    setName("DeadZone");
    addType("DeadZone");
    return true;
}
