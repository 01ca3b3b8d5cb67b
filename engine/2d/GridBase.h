// A grid effect over a NodeGrid: the node's children are drawn into an off-screen picture the size
// of the design area, which is then drawn back in pieces that actions can move.
//
// Grid coordinates are design pixels of the screen: the grid of w x h cells covers the whole design
// area, each cell (design width / w) x (design height / h). An inactive grid draws nothing of its own
// and the node draws its children directly.
#pragma once

#include "base/Ref.h"
#include "math/Geometry.h"

namespace cocos2d {

class RenderTexture;
class Renderer;

class GridBase : public Ref {
public:
    ~GridBase() override;

    bool initWithSize(const Size& gridSize);

    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }
    const Size& getGridSize() const { return _gridSize; }
    const Vec2& getStep() const { return _step; }
    // How many more actions will take this grid over as it is, instead of a fresh one.
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int reuseGrid) { _reuseGrid = reuseGrid; }

    // Around the visit of the node's children: into the picture, then the picture in pieces.
    void beforeDraw();
    void afterDraw(Renderer* renderer);

protected:
    GridBase() = default;
    // Queues the pieces, drawn with the picture's texture.
    virtual void blit(Renderer* renderer) = 0;
    virtual void calculateVertexPoints() = 0;

    Size _gridSize;
    Vec2 _step;
    bool _active = false;
    int _reuseGrid = 0;
    RenderTexture* _target = nullptr;
};

} // namespace cocos2d
