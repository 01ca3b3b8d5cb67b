// Painting placeholder art: shapes tested pixel by pixel through the inverse transform.
#include "Canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace resbuild {

// Builds affine transforms and paints flat shapes into an RGBA byte picture, with helpers for
// colours and for combining pictures. Each fill function hands fillLocal a box and an inside test
// in local coordinates. fillLocal maps the box into the picture with _t, then maps each candidate
// pixel back with _inv and writes the hits, so _inv must stay the inverse of _t. Pixel writes
// outside the picture are dropped, which lets shapes overhang its edges.
Transform Transform::translate(double x, double y) { return {1, 0, 0, 1, x, y}; }

Transform Transform::rotate(double r) { return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0}; }

Transform Transform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

Transform Transform::shearX(double k) { return {1, 0, k, 1, 0, 0}; }

// The right-hand transform acts first: (A * B) applied to a point is A applied to B's result,
// which is why o's translation passes through this matrix.
Transform Transform::operator*(const Transform& o) const {
    Transform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

// Read from the right: the pivot moves to the origin, the turn happens there, and the pivot moves
// back, so (px, py) stays fixed.
Transform Transform::rotateAbout(double r, double px, double py) {
    return translate(px, py) * rotate(r) * translate(-px, -py);
}

Transform Transform::scaleAbout(double sx, double sy, double px, double py) {
    return translate(px, py) * scale(sx, sy) * translate(-px, -py);
}

void Transform::apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
}

Transform Transform::inverse() const {
    double det = a * d - b * c;
    if (std::fabs(det) < 1e-12) return {0, 0, 0, 0, -1e9, -1e9};  // degenerate: nothing maps inside
    Transform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Canvas::Canvas(int width, int height) : _w(width), _h(height), _px(size_t(width) * height * 4, 0) {}

Rgba Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return {};
    const uint8_t* p = &_px[(size_t(y) * _w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    uint8_t* p = &_px[(size_t(y) * _w + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::blend(int x, int y, Rgba c) {
    if (c.a == 255) {
        set(x, y, c);
        return;
    }
    if (c.a == 0) return;
    Rgba d = get(x, y);
    // Integer source-over so the result does not depend on floating-point rounding.
    int sa = c.a, da = d.a * (255 - sa) / 255;
    int oa = sa + da;
    if (oa == 0) return;
    Rgba o;
    // Dividing by the new alpha keeps colours unpremultiplied. With alpha 128 and red 200 over
    // opaque red 100, da is 127, oa is 255 and the red is (25600 + 12700) / 255 = 150.
    o.r = uint8_t((c.r * sa + d.r * da) / oa);
    o.g = uint8_t((c.g * sa + d.g * da) / oa);
    o.b = uint8_t((c.b * sa + d.b * da) / oa);
    o.a = uint8_t(oa);
    set(x, y, o);
}

// Going from pixel back to shape, rather than the other way, leaves no holes when the transform
// turns or enlarges the shape.
template <class Inside>
void Canvas::fillLocal(double lx0, double ly0, double lx1, double ly1, Rgba c, Inside inside) {
    // Bounding box of the local box's four corners in picture space.
    double xs[4], ys[4];
    _t.apply(lx0, ly0, xs[0], ys[0]);
    _t.apply(lx1, ly0, xs[1], ys[1]);
    _t.apply(lx0, ly1, xs[2], ys[2]);
    _t.apply(lx1, ly1, xs[3], ys[3]);
    // One extra pixel on each side allows for rounding; clamping keeps the loops in the picture,
    // and a box well outside it gives an empty range.
    int x0 = std::max(0, int(std::floor(*std::min_element(xs, xs + 4))) - 1);
    int x1 = std::min(_w - 1, int(std::ceil(*std::max_element(xs, xs + 4))) + 1);
    int y0 = std::max(0, int(std::floor(*std::min_element(ys, ys + 4))) - 1);
    int y1 = std::min(_h - 1, int(std::ceil(*std::max_element(ys, ys + 4))) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double lx, ly;
            _inv.apply(x + 0.5, y + 0.5, lx, ly);
            if (!inside(lx, ly)) continue;
            if (_blending)
                blend(x, y, c);
            else
                set(x, y, c);
        }
}

void Canvas::fillRect(double x0, double y0, double x1, double y1, Rgba c) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // The far edges are excluded, so two rectangles sharing an edge do not both paint a pixel
    // centre on it, which would show when blending.
    fillLocal(x0, y0, x1, y1, c, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    fillLocal(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](double x, double y) {
        double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    });
}

void Canvas::fillPolygon(const std::vector<double>& xy, Rgba c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    double x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    fillLocal(x0, y0, x1, y1, c, [&](double x, double y) {
        bool in = false;  // even-odd crossing test
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // Level edges fail the first comparison, which keeps yj - yi from being zero in the
            // division. A region the outline winds round twice counts as outside.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    });
}

void Canvas::fillCapsule(double x0, double y0, double x1, double y1, double r, Rgba c) {
    if (r <= 0) return;
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    fillLocal(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
              [=](double x, double y) {
                  // t is the nearest place along the segment, held to its ends. For (0,0) to
                  // (10,0) with r 2, the point (12,1) gives 1.2, held to 1, and 4 + 1 = 5 exceeds
                  // 4, so it is outside. Equal ends give t = 0 and a disc.
                  double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
                  t = std::clamp(t, 0.0, 1.0);
                  double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
                  return ex * ex + ey * ey <= r * r;
              });
}

void Canvas::fillRing(double cx, double cy, double ro, double ri, Rgba c) {
    if (ro <= 0) return;
    fillLocal(cx - ro, cy - ro, cx + ro, cy + ro, c, [=](double x, double y) {
        double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 <= ro * ro && d2 >= ri * ri;
    });
}

// Takes a snapshot of the painted pixels first; testing the live picture would let each new
// outline pixel spread the line further. Diagonal neighbours do not count, and faint pixels under
// alpha 128 can be overwritten.
void Canvas::outline(Rgba c) {
    std::vector<uint8_t> painted(size_t(_w) * _h);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) painted[size_t(y) * _w + x] = get(x, y).a >= 128;
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < _w && y < _h && painted[size_t(y) * _w + x]; };
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x)
            if (!at(x, y) && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1))) set(x, y, c);
}

void Canvas::fade(double f) {
    for (size_t i = 3; i < _px.size(); i += 4) _px[i] = uint8_t(std::lround(_px[i] * std::clamp(f, 0.0, 1.0)));
}

void Canvas::tint(Rgba c, double f) {
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            Rgba p = get(x, y);
            if (p.a == 0) continue;
            Rgba m = mix(p, c, f);
            // mix blends alpha too, so the pixel's own is put back.
            m.a = p.a;
            set(x, y, m);
        }
}

// Copies alpha as well, so transparent source pixels erase what lay beneath; over leaves it
// showing.
void Canvas::blit(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src._h; ++sy)
        for (int sx = 0; sx < src._w; ++sx) set(x + sx, y + sy, src.get(sx, sy));
}

void Canvas::over(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src._h; ++sy)
        for (int sx = 0; sx < src._w; ++sx)
            if (x + sx >= 0 && y + sy >= 0 && x + sx < _w && y + sy < _h) blend(x + sx, y + sy, src.get(sx, sy));
}

bool parseColor(const std::string& text, Rgba& out) {
    if (text.size() != 6 && text.size() != 8) return false;
    // strtoul would also take leading spaces, signs and a 0x prefix, so each character is checked
    // first; out stays unchanged on failure.
    for (char ch : text)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    // Six digits get an opaque alpha: ff8000 becomes ff8000ff, read as 255, 128, 0, 255.
    if (text.size() == 6) v = (v << 8) | 0xff;
    out = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return true;
}

Rgba mix(Rgba a, Rgba b, double f) {
    f = std::clamp(f, 0.0, 1.0);
    auto m = [f](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * f)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba shade(Rgba c, double f) {
    // Factors above 1 brighten up to the limit: 200 x 1.5 = 300 becomes 255.
    auto s = [f](uint8_t x) { return uint8_t(std::clamp(std::lround(x * f), 0L, 255L)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

} // namespace resbuild
