// The rune board's wrong-answer effect: the node (a NodeGrid) breaks into tiles that jump apart and
// fall, then shows whole again when the action ends.
#pragma once

#include "cocos2d.h"

#include <vector>

class BreakShatterTiles final : public cocos2d::TiledGrid3DAction {
public:
    // Null when the grid size is empty.
    static BreakShatterTiles* create(float duration, const cocos2d::Size& gridSize);
    bool initWithDuration(float duration, const cocos2d::Size& gridSize);

    BreakShatterTiles* clone() const override;
    // Takes a fresh set of tiles for the target's grid.
    void startWithTarget(cocos2d::Node* target) override;
    void update(float t) override;

private:
    // A tile on the move: its quad as last set, and its speed in pixels per update.
    struct ShatterTile {
        cocos2d::Quad3 position;
        cocos2d::Vec2 velocity;
    };

    BreakShatterTiles() = default;
    // Jitters every tile's corners and gives it a speed outward from the middle column.
    void breakApart();
    void moveTiles(float dt);

    int _randomRange = 5;
    bool _once = false;
    bool _shatterZ = false;
    // Column-major: every row of column 0, then of column 1, ...
    std::vector<ShatterTile> _tiles;
    int _columns = 0;
    int _rows = 0;
    float _previousTime = 0.0f;
};
