// A tiled platform that holds an actor only when it comes down onto its top.
#include "objects/TwowayUpdownBloc.h"

#include "physics/Collider.h"
#include "world/TiledSprite.h"

USING_NS_CC;

TwowayUpdownBloc* TwowayUpdownBloc::create(ValueMap& data) {
    auto* block = new TwowayUpdownBloc();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool TwowayUpdownBloc::init() {
    oneWayFlags.fill(true);
    setName("TwoWayUpDownBloc");
    addType("TwoWayUpDownBloc");
    return true;
}

bool TwowayUpdownBloc::initWithData(ValueMap& data) {
    GameObject::initWithData(data);
    initOneway();
    init();
    std::string tile = data["TiledTileName"].asString();
    Size tiles = SizeFromString(data["TiledSize"].asString());
    std::string sheet = TiledSprite::sheetForTile(tile);
    setSpriteSheet(true, sheet + std::to_string(zDepth), sheet);
    setSprite(TiledSprite::create(data));
    setCollider(
        Collider::create(12 * tiles.width, 12 * tiles.height, "TwoWayUpDownBloc", "TwoWayUpDownBloc", this));
    return true;
}
