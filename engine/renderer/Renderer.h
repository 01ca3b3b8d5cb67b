// The renderer the director hands the scene to. With no window nothing is drawn.
#pragma once

namespace cocos2d {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Starts a frame.
    virtual void clear() {}
    // Draws what the visit queued.
    virtual void render() {}
};

} // namespace cocos2d
