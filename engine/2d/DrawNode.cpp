// Shapes to triangles, triangles to quads of the white texture.
#include "2d/DrawNode.h"

#include "renderer/Renderer.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

// Turns shapes into coloured triangles in node space and, at draw time, into premultiplied quads
// for the renderer. Rectangles and lines go through addQuad, while polygon fills and dots push
// triangles directly, so every shape ends up in _triangles. The list survives draw and grows until
// clear is called, so a shape is added once, not once per frame. The node's transform, colour and
// opacity are applied in draw, so changing them needs no new shapes.
DrawNode* DrawNode::create() {
    auto* node = new (std::nothrow) DrawNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool DrawNode::init() {
    return Node::init();
}

void DrawNode::addQuad(const Vec2& bl, const Vec2& br, const Vec2& tr, const Vec2& tl, const Color4F& color) {
    // Both triangles share the diagonal from br to tl, so a translucent rectangle has no doubly
    // blended area.
    _triangles.push_back({bl, br, tl, color});
    _triangles.push_back({tr, tl, br, color});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    // The modulo closes the outline: the fourth edge runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        drawLine(corners[i], corners[(i + 1) % 4], color);
}

void DrawNode::addBand(const Vec2& from, const Vec2& to, float width, const Color4F& color) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line from a point to itself has no direction and would divide by zero below, so it adds
    // nothing.
    if (length <= 0.0f || width <= 0.0f) return;
    // Half the width across the line, and half along it so that corners of outlines close.
    const Vec2 along(dx / length * width / 2.0f, dy / length * width / 2.0f);
    // This is along turned by 90 degrees. A line from (0, 0) to (10, 0) of width 2 has along (1,
    // 0) and across (0, 1), so its band covers x from -1 to 11 and y from -1 to 1.
    const Vec2 across(-along.y, along.x);
    const Vec2 start = from - along, end = to + along;
    addQuad(start - across, end - across, end + across, start + across, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addBand(from, to, 1.0f, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    CC_GUARD(vertices && count >= 3, , "DrawNode::drawPolygon: a polygon needs three corners (%d)", count);
    // A fan from the first corner covers a convex polygon.
    if (fillColor.a > 0.0f)
        for (int i = 1; i + 1 < count; ++i)
            _triangles.push_back({vertices[0], vertices[i], vertices[i + 1], fillColor});
    // Pushed after the fill, so the inner half of the border is painted over it.
    if (borderWidth > 0.0f && borderColor.a > 0.0f)
        for (int i = 0; i < count; ++i)
            addBand(vertices[i], vertices[(i + 1) % count], borderWidth, borderColor);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius <= 0.0f) return;
    // Enough segments that the edge stays within a tenth of a pixel of the circle.
    const int segments = std::clamp(
        static_cast<int>(std::ceil(3.1416f / std::acos(1.0f - 0.1f / std::max(radius, 0.2f)))), 8, 128);
    // A radius of 10 gives 23 segments; a radius of 1 asks for 7 and gets the minimum of 8.
    // Treating radii below 0.2 as 0.2 keeps the argument of acos at 0.5 or more, inside its
    // domain.
    Vec2 previous(position.x + radius, position.y);
    for (int i = 1; i <= segments; ++i) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 next(position.x + radius * std::cos(angle), position.y + radius * std::sin(angle));
        _triangles.push_back({position, previous, next, color});
        previous = next;
    }
}

void DrawNode::clear() {
    _triangles.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& t, uint32_t) {
    if (!renderer || _triangles.empty()) return;
    const float opacity = _displayedOpacity / 255.0f;
    std::vector<V2F_C4B_T2F_Quad> quads;
    quads.reserve(_triangles.size());
    for (const Triangle& triangle : _triangles) {
        const float a = std::clamp(triangle.color.a * opacity, 0.0f, 1.0f);
        // Tints, premultiplies by a and rounds to the nearest byte: a full channel with tint 255
        // and a of 0.5 becomes 128, equal to the alpha byte computed below.
        auto channel = [a](float c, GLubyte tint) {
            return static_cast<GLubyte>(std::clamp(c, 0.0f, 1.0f) * (tint / 255.0f) * a * 255.0f + 0.5f);
        };
        const Color4B color(
            channel(triangle.color.r, _displayedColor.r), channel(triangle.color.g, _displayedColor.g),
            channel(triangle.color.b, _displayedColor.b), static_cast<GLubyte>(a * 255.0f + 0.5f));
        auto vertex = [&](const Vec2& p) {
            V2F_C4B_T2F v;
            // Positions are transformed here, with m[12] and m[13] as the translation.
            v.x = t.m[0] * p.x + t.m[4] * p.y + t.m[12];
            v.y = t.m[1] * p.x + t.m[5] * p.y + t.m[13];
            v.color = color;
            // All corners sample the middle of the white texture, so the vertex colour alone
            // decides the result.
            v.u = 0.5f;
            v.v = 0.5f;
            return v;
        };
        V2F_C4B_T2F_Quad quad;
        quad.bl = vertex(triangle.a);
        quad.br = vertex(triangle.b);
        quad.tl = vertex(triangle.c);
        quad.tr = quad.tl; // the second triangle (tr, tl, br) is empty
        quads.push_back(quad);
    }
    renderer->addQuads(renderer->getWhiteTexture(), _blendFunc, quads.data(), quads.size(), _glProgramState);
}

} // namespace cocos2d
