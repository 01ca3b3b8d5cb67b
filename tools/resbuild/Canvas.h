// An RGBA picture that the builder paints its placeholder art on: filled shapes under an affine
// transform, then a one-pixel outline around whatever was painted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resbuild {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Maps local shape coordinates to picture coordinates: p' = M p + t.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty

    static Transform translate(double x, double y);
    static Transform rotate(double radians);
    static Transform scale(double sx, double sy);
    static Transform shearX(double k);  // x' = x + k y
    // this * o: apply o first, then this.
    Transform operator*(const Transform& o) const;
    // Rotation or scaling about a pivot point.
    static Transform rotateAbout(double radians, double px, double py);
    static Transform scaleAbout(double sx, double sy, double px, double py);
    void apply(double x, double y, double& ox, double& oy) const;
    Transform inverse() const;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return _w; }
    int height() const { return _h; }
    const std::vector<uint8_t>& pixels() const { return _px; }
    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Source-over blend of one pixel.
    void blend(int x, int y, Rgba c);

    // Shapes in local coordinates, placed by the current transform. Pixels whose centre falls
    // inside get the colour (blended when it is translucent).
    void setTransform(const Transform& t) { _t = t; _inv = t.inverse(); }
    // With blending off, filled pixels take the colour as it is, alpha included: a translucent
    // fill cuts a see-through hole into what was painted before.
    void setBlending(bool on) { _blending = on; }
    const Transform& transform() const { return _t; }
    void fillRect(double x0, double y0, double x1, double y1, Rgba c);
    void fillEllipse(double cx, double cy, double rx, double ry, Rgba c);
    void fillPolygon(const std::vector<double>& xy, Rgba c);
    // A segment with round ends, width = 2 * radius.
    void fillCapsule(double x0, double y0, double x1, double y1, double radius, Rgba c);
    // The band between two circles of the same centre.
    void fillRing(double cx, double cy, double rOuter, double rInner, Rgba c);

    // Every transparent pixel that touches a painted one (4-neighbourhood) takes the colour.
    void outline(Rgba c);
    // Multiplies every alpha by f (0..1).
    void fade(double f);
    // Mixes every painted pixel toward c by f (0..1), alpha kept.
    void tint(Rgba c, double f);
    // Copies src with its top-left corner at (x, y), no blending.
    void blit(const Canvas& src, int x, int y);
    // Lays src over this canvas with its top-left corner at (x, y), blending each pixel.
    void over(const Canvas& src, int x, int y);

private:
    template <class Inside>
    void fillLocal(double lx0, double ly0, double lx1, double ly1, Rgba c, Inside inside);

    int _w = 0, _h = 0;
    std::vector<uint8_t> _px;
    Transform _t, _inv;
    bool _blending = true;
};

// "rrggbb" or "rrggbbaa" to a colour; false when the text is not hex.
bool parseColor(const std::string& text, Rgba& out);
Rgba mix(Rgba a, Rgba b, double f);
Rgba shade(Rgba c, double f);  // f < 1 darker, > 1 lighter

} // namespace resbuild
