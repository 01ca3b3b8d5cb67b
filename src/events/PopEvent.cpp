// The map's position marker.
#include "events/PopEvent.h"

// Builds the marker from its map data through the base class alone and adds nothing of its own.
USING_NS_CC;

PopEvent* PopEvent::create(ValueMap& data) {
    auto* marker = new PopEvent();
    if (!marker->initWithData(data)) {
        delete marker;
        return nullptr;
    }
    marker->autorelease();
    return marker;
}

bool PopEvent::initWithData(ValueMap& data) { return GameObject::initWithData(data); }
