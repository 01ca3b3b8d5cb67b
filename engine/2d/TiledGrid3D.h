// A grid of independent tiles: each cell's quad can be moved on its own, leaving gaps.
#pragma once

#include "2d/GridBase.h"
#include "renderer/Quad.h"

#include <vector>

namespace cocos2d {

class TiledGrid3D final : public GridBase {
public:
    static TiledGrid3D* create(const Size& gridSize);

    // Tile (column, row); row 0 at the bottom. Out of the grid: a zero quad (logged), and setTile
    // does nothing.
    Quad3 getTile(const Vec2& position) const;
    Quad3 getOriginalTile(const Vec2& position) const;
    void setTile(const Vec2& position, const Quad3& coords);

protected:
    void blit(Renderer* renderer) override;
    void calculateVertexPoints() override;

private:
    TiledGrid3D() = default;
    int indexOf(const Vec2& position) const;

    std::vector<Quad3> _original;
    std::vector<Quad3> _tiles;
};

} // namespace cocos2d
