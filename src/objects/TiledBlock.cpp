#include "objects/TiledBlock.h"

#include "world/TiledSprite.h"

USING_NS_CC;

Size setUpTiledBlock(GameObject& block, ValueMap& data, const std::string& sheet) {
    const Size tiles = SizeFromString(data["TiledSize"].asString());
    block.setSpriteSheet(true, sheet + std::to_string(block.zDepth), sheet);
    block.setSprite(TiledSprite::create(data));
    return tiles;
}

Size setUpTiledBlock(GameObject& block, ValueMap& data) {
    return setUpTiledBlock(block, data, TiledSprite::sheetForTile(data["TiledTileName"].asString()));
}
