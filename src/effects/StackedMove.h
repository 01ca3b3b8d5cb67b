// The base of the game's eased moves: a move that shares its node with other moves and with any
// code that sets the node's position.
//
// Each update first carries along whatever moved the node since the move's last update (the start
// point follows it), then places the node at the move's own curve from that start point. So two
// moves on one node add up, and physics pushing a node keeps its effect while a move runs.
#pragma once

#include "cocos2d.h"

class StackedMove : public cocos2d::ActionInterval {
public:
    void startWithTarget(cocos2d::Node* target) override;
    void update(float t) override;

protected:
    StackedMove() = default;

    // Where the node goes at progress t, from the (outside-moves-adjusted) start point.
    virtual cocos2d::Vec2 positionAt(float t) const = 0;

    cocos2d::Vec2 _startPosition;
    cocos2d::Vec2 _previousPosition;
};
