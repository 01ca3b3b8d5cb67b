// A solid square block of level tiles.
#include "objects/SquareObject.h"

#include "objects/TiledBlock.h"
#include "physics/Collider.h"

USING_NS_CC;

SquareObject* SquareObject::create(ValueMap& data) {
    auto* block = new SquareObject();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool SquareObject::init() {
    setName("Sol");
    addType("Wall");
    return true;
}

bool SquareObject::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    const std::string tile = data["TiledTileName"].asString();
    // Square blocks take the blue sheet for "blue_" anywhere in the name.
    const Size tiles =
        setUpTiledBlock(*this, data, tile.find("blue_") != std::string::npos ? "blueSpriteSheet" : tile);
    setCollider(Collider::create(12 * tiles.width, 12 * tiles.height, "Sol", "Sol", this));
    init();
    return true;
}
