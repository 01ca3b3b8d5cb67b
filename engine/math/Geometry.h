// Sizes and rectangles in design pixels, and the "{x,y}" string forms property lists use.
#pragma once

#include "math/Vec2.h"

#include <string>

namespace cocos2d {

class Size {
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& p) : width(p.x), height(p.y) {}
    operator Vec2() const { return Vec2(width, height); }

    static const Size ZERO;

    void setSize(float w, float h) { width = w; height = h; }
    // Equal within FLT_EPSILON on both sides.
    bool equals(const Size& target) const;
    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }
};

class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    static const Rect ZERO;

    void setRect(float x, float y, float w, float h) { origin.set(x, y); size.setSize(w, h); }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }
    // Equal within FLT_EPSILON, origin and size.
    bool equals(const Rect& rect) const;
    // Edges count as inside.
    bool containsPoint(const Vec2& point) const;
    // Rectangles that only touch along an edge or a corner intersect.
    bool intersectsRect(const Rect& rect) const;
    Rect unionWithRect(const Rect& rect) const;
    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
};

// "{x,y}"; anything unparsable gives zero.
Vec2 PointFromString(const std::string& text);
// "{w,h}"; anything unparsable gives zero.
Size SizeFromString(const std::string& text);
// "{{x,y},{w,h}}"; anything unparsable gives zero.
Rect RectFromString(const std::string& text);

} // namespace cocos2d
