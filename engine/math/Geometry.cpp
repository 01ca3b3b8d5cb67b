// Vec2, Size and Rect operations and their string parsers.
#include "math/Geometry.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace cocos2d {

// Defines the shared constants for points, sizes and rectangles, their comparisons and basic
// geometry, and the parsers for their brace-delimited text. The rectangle operations build on the
// min and max edges computed from origin and size. All three parsers end up in parsePair, which
// reads one pair and advances a position so that the rectangle parser can call it twice.
const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);
const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

// The tolerance is absolute, so it only helps near zero: once both coordinates are 1 or more,
// neighbouring floats are at least FLT_EPSILON apart and the strict test accepts identical values
// only.
bool Vec2::equals(const Vec2& v) const { return std::fabs(x - v.x) < FLT_EPSILON && std::fabs(y - v.y) < FLT_EPSILON; }

bool Vec2::fuzzyEquals(const Vec2& v, float variance) const {
    return x - variance <= v.x && v.x <= x + variance && y - variance <= v.y && v.y <= y + variance;
}

// The signed angle in radians between the two vectors. Neither needs unit length, because cross
// and dot scale by the same factor and atan2 depends on their ratio and signs.
float Vec2::getAngle(const Vec2& v) const {
    const float d = std::atan2(cross(v), dot(v));
    return std::fabs(d) < FLT_EPSILON ? 0.0f : d;
}

void Vec2::normalize() {
    const float n = length();
    // A vector this short is left as it is, which avoids dividing by zero; callers cannot assume
    // the result has length 1.
    if (n < FLT_EPSILON) return;
    x /= n;
    y /= n;
}

Vec2 Vec2::getNormalized() const {
    Vec2 v(*this);
    v.normalize();
    return v;
}

// The angle is in radians. Rotating (2,1) about (1,1) by pi/2 turns the offset (1,0) into (0,1)
// and gives (1,2).
Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    const Vec2 d = *this - pivot;
    const float c = std::cos(angle), s = std::sin(angle);
    return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

bool Size::equals(const Size& t) const {
    return std::fabs(width - t.width) < FLT_EPSILON && std::fabs(height - t.height) < FLT_EPSILON;
}

bool Rect::equals(const Rect& r) const { return origin.equals(r.origin) && size.equals(r.size); }

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Two rectangles are apart when one ends before the other begins on either axis; the strict
    // comparisons let x ranges 0 to 10 and 10 to 20 meet.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

// An empty rectangle still counts as a point: Rect::ZERO joined with (5,5,2,2) gives (0,0,7,7).
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::fmin(getMinX(), r.getMinX()), minY = std::fmin(getMinY(), r.getMinY());
    const float maxX = std::fmax(getMaxX(), r.getMaxX()), maxY = std::fmax(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

namespace {

// Reads "{a,b}" starting at text[pos]; pos moves past the closing brace.
bool parsePair(const std::string& text, size_t& pos, float& a, float& b) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size() || text[pos] != '{') return false;
    const size_t close = text.find('}', pos);
    if (close == std::string::npos) return false;
    const std::string inner = text.substr(pos + 1, close - pos - 1);
    const size_t comma = inner.find(',');
    // Exactly one comma and no nested brace are allowed, so the text of a rectangle,
    // "{{1,2},{3,4}}", is rejected when read as a point.
    if (comma == std::string::npos || inner.find('{') != std::string::npos ||
        inner.find(',', comma + 1) != std::string::npos)
        return false;
    // strtof reads the leading number and ignores what follows, and gives 0 when there is none, so
    // "{abc,5}" yields 0 and 5.
    a = std::strtof(inner.substr(0, comma).c_str(), nullptr);
    b = std::strtof(inner.substr(comma + 1).c_str(), nullptr);
    pos = close + 1;
    return true;
}

} // namespace

Vec2 PointFromString(const std::string& text) {
    size_t pos = 0;
    float x = 0, y = 0;
    // The position is not examined afterwards, so text behind the closing brace is ignored.
    return parsePair(text, pos, x, y) ? Vec2(x, y) : Vec2::ZERO;
}

Size SizeFromString(const std::string& text) {
    const Vec2 p = PointFromString(text);
    return Size(p.x, p.y);
}

// For "{{1,2},{3,4}}" the first pair leaves pos at 6, the separator loop moves it to 7, and the
// second pair leaves it at 12, on the outer closing brace. The comma between the pairs is
// optional.
Rect RectFromString(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size() || text[pos] != '{') return Rect::ZERO;
    ++pos;
    float x = 0, y = 0, w = 0, h = 0;
    if (!parsePair(text, pos, x, y)) return Rect::ZERO;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',')) ++pos;
    if (!parsePair(text, pos, w, h)) return Rect::ZERO;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size() || text[pos] != '}') return Rect::ZERO;
    return Rect(x, y, w, h);
}

} // namespace cocos2d
