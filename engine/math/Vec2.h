// 2D points and vectors in design pixels.
#pragma once

#include <cmath>

namespace cocos2d {

// Plain float value types whose arithmetic is inline and whose objects share no state. The binary
// operators return new vectors, while set, setZero, normalize and the compound assignments change
// the object in place. The measuring and blending helpers are built on those operators, so a
// change to subtraction also changes distance.
class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    // Only declared here: the class is still incomplete at this point, so the constants need their
    // definitions outside it.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;

    void set(float xx, float yy) { x = xx; y = yy; }
    void setZero() { x = y = 0.0f; }
    // Exact test: negative zero counts as zero, a tiny rounding residue does not.
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    bool equals(const Vec2& v) const;
    bool fuzzyEquals(const Vec2& v, float variance) const;

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing: (3, 4) gives 25, to be held against a squared
    // radius.
    float lengthSquared() const { return x * x + y * y; }
    float getLength() const { return length(); }
    float distance(const Vec2& v) const { return (*this - v).length(); }
    float getDistance(const Vec2& v) const { return distance(v); }
    float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    // Positive when v lies on the side that getPerp points to: (1, 0) with (0, 1) gives 1, the
    // reverse gives -1.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    // Angle of the vector in radians, from the x axis.
    float getAngle() const { return std::atan2(y, x); }
    // Signed angle in radians from this vector to v.
    float getAngle(const Vec2& v) const;
    void normalize();
    Vec2 getNormalized() const;
    Vec2 getPerp() const { return Vec2(-y, x); }
    Vec2 getMidpoint(const Vec2& v) const { return Vec2((x + v.x) / 2.0f, (y + v.y) / 2.0f); }
    // alpha is not clamped: from (0, 0) to (10, 0), 0.5 gives (5, 0) and 1.5 overshoots to (15,
    // 0).
    Vec2 lerp(const Vec2& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }
    // Rotated by angle radians around pivot.
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;
    static Vec2 forAngle(float a) { return Vec2(std::cos(a), std::sin(a)); }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    // A zero divisor is not caught and yields infinities or NaN.
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v) { x += v.x; y += v.y; return *this; }
    Vec2& operator-=(const Vec2& v) { x -= v.x; y -= v.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }
    // Orders by x, then by y, so (1, 5) comes before (2, 0); a NaN coordinate breaks the ordering
    // that sorted containers need.
    bool operator<(const Vec2& v) const { return x == v.x ? y < v.y : x < v.x; }
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

typedef Vec2 Point;

class Vec3 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
};

class Vec4 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
};

} // namespace cocos2d
