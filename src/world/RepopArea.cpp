// RepopArea: a door object that only marks where the heroine comes back.
#include "world/RepopArea.h"

// Builds a respawn marker by letting the base class read the map data, then giving it a fixed
// square size, a name and a type.
USING_NS_CC;

RepopArea* RepopArea::create(ValueMap& data) {
    auto* area = new (std::nothrow) RepopArea();
    if (area && area->initWithData(data)) {
        area->autorelease();
        return area;
    }
    delete area;
    return nullptr;
}

bool RepopArea::initWithData(ValueMap& data) {
    if (!MapTP::initWithData(data)) return false;
    return init();
}

bool RepopArea::init() {
    objectSize = Size(kSide, kSide);
    setName("RepopArea");
    addType("RepopArea");
    return true;
}

void RepopArea::syncPosition() {
    MapTP::syncPosition();
    // Set after the base call, so whatever size that leaves is replaced.
    objectSize = Size(kSide, kSide);
}
