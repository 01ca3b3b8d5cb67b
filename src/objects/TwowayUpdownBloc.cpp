// A tiled platform that holds an actor only when it comes down onto its top.
#include "objects/TwowayUpdownBloc.h"

#include "objects/TiledBlock.h"
#include "physics/Collider.h"

// Builds the platform from a map dictionary: flags, name and type, then the picture, then a box
// collider sized from the tile counts.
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
    // init comes after initOneway, so the flags it fills are the ones that stand.
    initOneway();
    init();
    const Size tiles = setUpTiledBlock(*this, data);
    // 3 x 1 tiles give a 36 x 12 box.
    setCollider(
        Collider::create(12 * tiles.width, 12 * tiles.height, "TwoWayUpDownBloc", "TwoWayUpDownBloc", this));
    return true;
}
