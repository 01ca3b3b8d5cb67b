// A grid action over a tiled grid: it moves whole tiles (column i, row j; row 0 at the bottom).
#pragma once

#include "actions/GridAction.h"
#include "renderer/Quad.h"

namespace cocos2d {

class TiledGrid3DAction : public GridAction {
public:
    GridBase* getGrid() override;

    // The tile as shown now, and as it is undistorted; a zero quad without a grid.
    Quad3 getTile(const Vec2& position) const;
    Quad3 getOriginalTile(const Vec2& position) const;
    void setTile(const Vec2& position, const Quad3& coords);

protected:
    TiledGrid3DAction() = default;
};

} // namespace cocos2d
