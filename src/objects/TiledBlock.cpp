#include "objects/TiledBlock.h"

#include "world/GameRoom.h"
#include "world/TiledSprite.h"

USING_NS_CC;

Size setUpTiledBlock(GameObject& block, ValueMap& data, const std::string& sheet) {
    const Size tiles = SizeFromString(data["TiledSize"].asString());
    // The sheet is named by the map's tile name and becomes a picture's file name: one leaving the
    // resource tree is refused (and logged), and the block stands there without its picture.
    if (!FileUtils::getInstance()->isResourceName(sheet, GameRoom::objectSource(block.id))) return tiles;
    block.setSpriteSheet(true, sheet + std::to_string(block.zDepth), sheet);
    block.setSprite(TiledSprite::create(data));
    return tiles;
}

Size setUpTiledBlock(GameObject& block, ValueMap& data) {
    return setUpTiledBlock(block, data, TiledSprite::sheetForTile(data["TiledTileName"].asString()));
}
