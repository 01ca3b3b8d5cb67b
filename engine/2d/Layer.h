// A full-screen container node.
#pragma once

#include "2d/Node.h"

namespace cocos2d {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace cocos2d
