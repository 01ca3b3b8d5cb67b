// Filled and outlined shapes: rectangles, convex polygons, lines and dots.
//
// Shapes are kept as triangles in node space and drawn as quads of the renderer's white texture
// (a triangle is a quad whose last two corners meet), so they batch with coloured layers. Colours
// are straight RGBA; they are premultiplied, and multiplied by the node's displayed colour and
// opacity, when drawn. Outlines and lines are centred on the given edges.
#pragma once

#include "2d/Node.h"
#include "base/Types.h"
#include "renderer/Quad.h"

#include <vector>

namespace cocos2d {

class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;

    // The rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Its outline, one pixel wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A convex polygon, filled with fillColor and outlined borderWidth wide (no outline at 0).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // A line one pixel wide.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A filled disc.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    struct Triangle {
        Vec2 a, b, c;
        Color4F color;
    };
    // What has been drawn, in node space and drawing order.
    const std::vector<Triangle>& getTriangles() const { return _triangles; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    DrawNode() = default;
    void addQuad(const Vec2& bl, const Vec2& br, const Vec2& tr, const Vec2& tl, const Color4F& color);
    // A band of the given width along the line, reaching half the width past both ends.
    void addBand(const Vec2& from, const Vec2& to, float width, const Color4F& color);

    std::vector<Triangle> _triangles;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace cocos2d
