// Large breakable blocks.
#include "objects/BigDestructibleBloc.h"

// Makes a block with one life point, set before initWithData reads the map data; if that setup
// fails, the block is deleted and create returns null.
USING_NS_CC;

BigDestructibleBloc* BigDestructibleBloc::create(ValueMap& data) {
    auto* block = new BigDestructibleBloc();
    block->setMaxLife(1);
    block->setLife(1);
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool BigDestructibleBloc::init() {
    if (!buildBlock("destructible_big.png", 24.0f, "BigDestructibleBloc")) return false;
    addType("Big");
    addType("BigDestructibleBloc");
    return true;
}
