// A climbable rope: a tiled picture and a thin trigger.
#include "objects/Rope.h"

#include "objects/TiledBlock.h"
#include "physics/Collider.h"

// Sets up the tiled picture through setUpTiledBlock() and lays over it a trigger 10 wide and 12
// high per tile, so a rope of 5 tiles gets one of 60.
USING_NS_CC;

Rope* Rope::create(ValueMap& data) {
    auto* block = new Rope();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool Rope::init() {
    setName("Rope");
    addType("Rope");
    return true;
}

bool Rope::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    const Size tiles = setUpTiledBlock(*this, data);
    Collider* trigger = Collider::create(10, 12 * tiles.height, "Rope", "Rope", this);
    trigger->setOffset(0, 1);
    setTriggerCollider(trigger);
    // Comes last, so "Rope" is the name that stands.
    init();
    return true;
}
