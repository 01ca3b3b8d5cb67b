// The pixels of a drawing target that opaque drawing queued later in the frame overwrites for
// certain, so that what is drawn before it can leave them out.
//
// The renderer walks a frame's drawing from the front to the back: each run first asks what of its
// box is still uncovered, then adds its own opaque quads. Only pixels whose centres lie inside an
// opaque quad by a clear margin count as covered: those are drawn by any rasterization of the quad,
// whatever rounding puts its edges on one side or the other of a pixel centre.
#pragma once

#include <cstdint>
#include <vector>

namespace cocos2d {

// A box of whole pixels, [x0, x1) x [y0, y1), y counted up from the target's bottom row.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

class CoveredPixels {
public:
    // Nothing covered, over a target of width x height pixels.
    void reset(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }

    // Covers the pixels whose centres lie inside [left, right) x [bottom, top) by more than the margin.
    void addRect(float left, float bottom, float right, float top);
    // The box (cut to the target) less every fully covered row at its top and bottom and every fully
    // covered column at its sides; empty when all of it is covered.
    PixelBox uncovered(PixelBox box) const;
    // The box split into at most maxBands horizontal bands that together hold every uncovered pixel
    // of it: the fully covered rows between them taken away where at least minGap of them lie
    // together, then each band cut as uncovered() cuts. A large band around a covered core (a
    // still of the game under an opaque board with margins) becomes the parts of it around the
    // core, at most four: none of the boxes overlap. None when all of the box is covered.
    std::vector<PixelBox> uncoveredBands(PixelBox box, int maxBands, int minGap) const;
    bool isCovered(int x, int y) const;
    // No pixel of the target is left uncovered.
    bool coversAll() const;

    // How far inside a quad's edges a pixel centre must lie, in pixels: far more than the rounding
    // of positions to the rasterizer's sub-pixel grid.
    static constexpr float kMargin = 1.0f / 32.0f;

private:
    bool rowCovered(int y, int x0, int x1) const;
    // Adds the band to boxes, or, where a covered rectangle takes up at least half of it, the
    // parts of the band around that rectangle.
    void aroundCore(const PixelBox& band, std::vector<PixelBox>& boxes) const;
    bool columnCovered(int x, int y0, int y1) const;

    int _width = 0, _height = 0, _words = 0;
    std::vector<uint64_t> _bits; // one bit a pixel, _words a row
};

} // namespace cocos2d
