// A slope block of level tiles: a floor slope rising either way, or a ceiling piece.
#include "objects/DiagoObject.h"

#include "objects/TiledBlock.h"
#include "physics/Collider.h"

USING_NS_CC;

DiagoObject* DiagoObject::create(ValueMap& data) {
    auto* block = new DiagoObject();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool DiagoObject::init() {
    setName("Sol");
    addType("Diago");
    addType("Sol");
    return true;
}

bool DiagoObject::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    const Size tiles = setUpTiledBlock(*this, data);
    float w = 12 * tiles.width, h = 12 * tiles.height;
    // The collider normalises the negative extents, so each triangle fills the box on the position.
    switch (data["InitialID"].asInt()) {
    case 2:
        setCollider(Collider::createSlope(w, 0, -w, h, "Sol", "Sol", this, SlopeFloorRising));
        slopeFactor = 1.0f;
        break;
    case 3:
        setCollider(Collider::createSlope(0, 0, w, h, "Sol", "Sol", this, SlopeFloorFalling));
        slopeFactor = -1.0f;
        break;
    case 4:
        setCollider(Collider::createSlope(0, h, w, -h, "Diago", "Diago", this, SlopeCeilingRising));
        break;
    case 5:
        setCollider(Collider::createSlope(w, h, -w, -h, "Diago", "Diago", this, SlopeCeilingFalling));
        break;
    default:
        break; // no collider: actors pass through
    }
    init();
    return true;
}
