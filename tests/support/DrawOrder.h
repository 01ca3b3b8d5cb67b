// The order in which a visit draws a node tree: what a frame paints first lies under what it paints
// later.
#pragma once

#include "cocos2d.h"

#include <vector>

// Every visible node under `node` (itself included) in the order the engine's visit draws it: the
// children sorted as the visit sorts them (by z, then by when they were added), those below zero
// first, then the node, then the rest. A hidden node hides its whole subtree.
inline void drawOrder(cocos2d::Node* node, std::vector<cocos2d::Node*>& out) {
    if (!node || !node->isVisible()) return;
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < size_t(children.size()) && children.at(i)->getLocalZOrder() < 0; ++i)
        drawOrder(children.at(i), out);
    out.push_back(node);
    for (; i < size_t(children.size()); ++i)
        drawOrder(children.at(i), out);
}

inline std::vector<cocos2d::Node*> drawOrder(cocos2d::Node* node) {
    std::vector<cocos2d::Node*> out;
    drawOrder(node, out);
    return out;
}
