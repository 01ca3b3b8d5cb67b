// An interval action that works on the grid of a NodeGrid: starting it gives the node a fresh grid
// of the action's size (or takes over the node's grid when it is marked for reuse). The grid stays
// on the node after the action ends, showing its last state.
#pragma once

#include "actions/ActionInterval.h"
#include "math/Geometry.h"

namespace cocos2d {

class GridBase;
class NodeGrid;

class GridAction : public ActionInterval {
public:
    bool initWithDuration(float duration, const Size& gridSize);
    // The target must be a NodeGrid (logged and left without a grid otherwise).
    void startWithTarget(Node* target) override;
    // The time-reversed copy.
    ActionInterval* reverse() const override;
    // A new grid of the action's kind and size.
    virtual GridBase* getGrid() = 0;
    const Size& getGridSize() const { return _gridSize; }

protected:
    GridAction() = default;
    // The grid the action works on; null when the target is not a NodeGrid.
    GridBase* targetGrid() const;

    Size _gridSize;
    NodeGrid* _gridNodeTarget = nullptr;
};

} // namespace cocos2d
