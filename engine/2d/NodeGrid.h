// A node whose children can be drawn through a grid effect (see GridBase); grid actions run on it.
#pragma once

#include "2d/Node.h"

namespace cocos2d {

class GridBase;

class NodeGrid : public Node {
public:
    static NodeGrid* create();
    ~NodeGrid() override;

    GridBase* getGrid() const { return _grid; }
    void setGrid(GridBase* grid);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    NodeGrid() = default;

    GridBase* _grid = nullptr;
};

} // namespace cocos2d
