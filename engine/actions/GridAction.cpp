// Grid actions: handing the target its grid.
#include "actions/GridAction.h"

#include "2d/GridBase.h"
#include "2d/NodeGrid.h"
#include "actions/ReverseTime.h"

namespace cocos2d {

// Prepares a NodeGrid for a grid effect: the size is checked at init, and the start either keeps
// the node's current grid or installs one from getGrid. Subclasses then reach that grid through
// targetGrid.
bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    CC_GUARD(gridSize.width >= 1.0f && gridSize.height >= 1.0f, false, "GridAction: the grid size is empty");
    if (!ActionInterval::initWithDuration(duration)) return false;
    _gridSize = gridSize;
    return true;
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    CC_GUARD(_gridNodeTarget, , "GridAction: grid actions run on a NodeGrid");
    GridBase* current = _gridNodeTarget->getGrid();
    if (current && current->getReuseGrid() > 0) {
        // Each start uses up one reuse and returns before getGrid, so the effect continues on the
        // existing grid.
        current->setReuseGrid(current->getReuseGrid() - 1);
        current->setActive(true);
        return;
    }
    if (current) current->setActive(false);
    GridBase* grid = getGrid();
    if (!grid) return;
    _gridNodeTarget->setGrid(grid);
    grid->setActive(true);
}

GridBase* GridAction::targetGrid() const {
    return _gridNodeTarget ? _gridNodeTarget->getGrid() : nullptr;
}

ActionInterval* GridAction::reverse() const {
    // Wraps a copy, so the reversed action shares no running state with this one.
    return ReverseTime::create(clone());
}

} // namespace cocos2d
