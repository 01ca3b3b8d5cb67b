// A solid square block of level tiles.
#include "objects/SquareObject.h"

#include "physics/Collider.h"
#include "world/TiledSprite.h"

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
    std::string tile = data["TiledTileName"].asString();
    Size tiles = SizeFromString(data["TiledSize"].asString());
    // Square blocks take the blue sheet for "blue_" anywhere in the name.
    std::string sheet = tile.find("blue_") != std::string::npos ? "blueSpriteSheet" : tile;
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    setSprite(TiledSprite::create(data));
    setCollider(Collider::create(12 * tiles.width, 12 * tiles.height, "Sol", "Sol", this));
    init();
    return true;
}
