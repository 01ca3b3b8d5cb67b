// A decorative floor strip, only drawn.
#include "objects/EdenFloor.h"

#include "core/ResourceArchives.h"
#include "world/TiledSprite.h"

// Draws a strip of repeated floor tiles and sets up neither a body nor a collider. initWithData
// registers the archive's texture as a sprite frame before it builds the strip from that picture.
USING_NS_CC;

EdenFloor* EdenFloor::create(ValueMap& data) {
    auto* block = new EdenFloor();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool EdenFloor::init() {
    setName("EdenFloor");
    addType("EdenFloor");
    return true;
}

bool EdenFloor::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    setSpriteSheet(false, "edenFloor" + std::to_string(zDepth), "edenFloor");
    Size tiles = SizeFromString(data["TiledSize"].asString());
    Size size = SizeFromString(data["SpriteSize"].asString());
    if (Texture2D* texture = getTextureFromArchive("divers.dat", "eden_sol_loop.png")) {
        Rect rect(Vec2::ZERO, texture->getContentSize());
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, rect),
                                                        "eden_sol_loop.png");
    }
    TiledSprite* strip = TiledSprite::createWithFrame("eden_sol_loop", tiles, Size(66, 205));
    // Moves each tile back by half of "SpriteSize", so positions count from the middle of that
    // area: for 132 x 205, a tile at (0, 0) goes to (-66, -102.5).
    for (Node* tile : strip->getChildren())
        tile->setPosition(tile->getPosition() - Vec2(size.width / 2, size.height / 2));
    setSprite(strip);
    init();
    return true;
}
