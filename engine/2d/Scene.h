// The root of a displayed tree; its anchor is the middle, its size the visible area.
#pragma once

#include "2d/Node.h"

namespace cocos2d {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace cocos2d
