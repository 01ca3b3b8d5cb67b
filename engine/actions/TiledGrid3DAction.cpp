// Tiled grid actions: tile access through the target's grid.
#include "actions/TiledGrid3DAction.h"

#include "2d/TiledGrid3D.h"

namespace cocos2d {

// Supplies a tiled grid of the action's size and passes tile reads and writes to the grid the
// target holds at that moment. Without a tiled grid there, reads give a default Quad3 and writes
// do nothing.
GridBase* TiledGrid3DAction::getGrid() {
    return TiledGrid3D::create(_gridSize);
}

Quad3 TiledGrid3DAction::getTile(const Vec2& position) const {
    auto* grid = dynamic_cast<TiledGrid3D*>(targetGrid());
    return grid ? grid->getTile(position) : Quad3();
}

Quad3 TiledGrid3DAction::getOriginalTile(const Vec2& position) const {
    auto* grid = dynamic_cast<TiledGrid3D*>(targetGrid());
    return grid ? grid->getOriginalTile(position) : Quad3();
}

void TiledGrid3DAction::setTile(const Vec2& position, const Quad3& coords) {
    if (auto* grid = dynamic_cast<TiledGrid3D*>(targetGrid())) grid->setTile(position, coords);
}

} // namespace cocos2d
