// The vertex and quad layouts every textured draw goes through.
#pragma once

#include "base/Types.h"
#include "math/Vec2.h"

namespace cocos2d {

// One vertex: position in design pixels, premultiplied colour, texture coordinates.
struct V2F_C4B_T2F {
    float x = 0.0f, y = 0.0f;
    Color4B color;
    float u = 0.0f, v = 0.0f;
};

// Four corners; drawn as the triangles (bl, br, tl) and (tr, tl, br).
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

// A quad in 3D (grid tiles): corners bottom-left, bottom-right, top-left, top-right.
struct Quad3 {
    Vec3 bl, br, tl, tr;
};

} // namespace cocos2d
