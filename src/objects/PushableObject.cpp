// A block the heroine can push: how fast it goes, and whether and which way she pushes it now.
#include "objects/PushableObject.h"

USING_NS_CC;

PushableObject* PushableObject::create(ValueMap& data) {
    auto* block = new PushableObject();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool PushableObject::init() {
    pushSpeed = 1.0f;
    pushing = false;
    pushDirection = 0;
    addType("Pushable");
    return true;
}

bool PushableObject::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    return init();
}
