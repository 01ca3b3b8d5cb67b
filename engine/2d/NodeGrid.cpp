// Grid nodes: the children into the grid's picture while a grid is active.
#include "2d/NodeGrid.h"

#include "2d/GridBase.h"

namespace cocos2d {

NodeGrid* NodeGrid::create() {
    auto* node = new (std::nothrow) NodeGrid();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

NodeGrid::~NodeGrid() {
    CC_SAFE_RELEASE(_grid);
}

void NodeGrid::setGrid(GridBase* grid) {
    if (grid == _grid) return;
    CC_SAFE_RETAIN(grid);
    CC_SAFE_RELEASE(_grid);
    _grid = grid;
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || !renderer) return;
    GridBase* grid = _grid && _grid->isActive() ? _grid : nullptr;
    if (!grid) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The grid may be replaced by an action during the visit; keep this one to the end.
    grid->retain();
    grid->beforeDraw();
    Node::visit(renderer, parentTransform, parentFlags);
    grid->afterDraw(renderer);
    grid->release();
}

} // namespace cocos2d
