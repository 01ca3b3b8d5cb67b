// A bitmap of the target's pixels that later opaque drawing covers.
#include "renderer/CoveredPixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cocos2d {

namespace {

// Bits [from, to) of a 64-bit word, from < to <= 64.
uint64_t bitsOf(int from, int to) {
    const uint64_t high = to >= 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
    return high & ~((uint64_t(1) << from) - 1);
}

// The pixels [first, end) of one axis whose centres lie inside [low, high) by more than the margin.
void inside(float low, float high, int size, int& first, int& end) {
    // Centre i + 0.5 > low + margin, and i + 0.5 < high - margin.
    const double a = std::floor(double(low) + CoveredPixels::kMargin - 0.5) + 1.0;
    const double b = std::ceil(double(high) - CoveredPixels::kMargin - 0.5);
    first = static_cast<int>(std::max(0.0, std::min(a, double(size))));
    end = static_cast<int>(std::max(0.0, std::min(b, double(size))));
}

} // namespace

void CoveredPixels::reset(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _words = (_width + 63) / 64;
    _bits.assign(static_cast<size_t>(_words) * static_cast<size_t>(_height), 0);
}

void CoveredPixels::addRect(float left, float bottom, float right, float top) {
    if (!(left < right) || !(bottom < top)) return; // empty, or not a number
    int x0, x1, y0, y1;
    inside(left, right, _width, x0, x1);
    inside(bottom, top, _height, y0, y1);
    if (x0 >= x1 || y0 >= y1) return;
    const int firstWord = x0 / 64, lastWord = (x1 - 1) / 64;
    for (int y = y0; y < y1; ++y) {
        uint64_t* row = &_bits[static_cast<size_t>(y) * static_cast<size_t>(_words)];
        for (int w = firstWord; w <= lastWord; ++w)
            row[w] |= bitsOf(w == firstWord ? x0 % 64 : 0, w == lastWord ? (x1 - 1) % 64 + 1 : 64);
    }
}

bool CoveredPixels::isCovered(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return false;
    return (_bits[static_cast<size_t>(y) * static_cast<size_t>(_words) + static_cast<size_t>(x / 64)] >> (x % 64)) & 1u;
}

bool CoveredPixels::rowCovered(int y, int x0, int x1) const {
    const uint64_t* row = &_bits[static_cast<size_t>(y) * static_cast<size_t>(_words)];
    const int firstWord = x0 / 64, lastWord = (x1 - 1) / 64;
    for (int w = firstWord; w <= lastWord; ++w) {
        const uint64_t want = bitsOf(w == firstWord ? x0 % 64 : 0, w == lastWord ? (x1 - 1) % 64 + 1 : 64);
        if ((row[w] & want) != want) return false;
    }
    return true;
}

bool CoveredPixels::columnCovered(int x, int y0, int y1) const {
    for (int y = y0; y < y1; ++y)
        if (!isCovered(x, y)) return false;
    return true;
}

PixelBox CoveredPixels::uncovered(PixelBox box) const {
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, _width);
    box.y1 = std::min(box.y1, _height);
    if (box.empty()) return PixelBox();
    while (box.y0 < box.y1 && rowCovered(box.y0, box.x0, box.x1))
        ++box.y0;
    while (box.y1 > box.y0 && rowCovered(box.y1 - 1, box.x0, box.x1))
        --box.y1;
    if (box.empty()) return PixelBox();
    while (box.x0 < box.x1 && columnCovered(box.x0, box.y0, box.y1))
        ++box.x0;
    while (box.x1 > box.x0 && columnCovered(box.x1 - 1, box.y0, box.y1))
        --box.x1;
    return box.empty() ? PixelBox() : box;
}

std::vector<PixelBox> CoveredPixels::uncoveredBands(PixelBox box, int maxBands, int minGap) const {
    std::vector<PixelBox> bands;
    box = uncovered(box);
    if (box.empty()) return bands;
    // Runs of uncovered rows; covered gaps shorter than minGap stay inside a band.
    int start = box.y0, y = box.y0;
    while (y < box.y1) {
        if (!rowCovered(y, box.x0, box.x1)) {
            ++y;
            continue;
        }
        int gapEnd = y;
        while (gapEnd < box.y1 && rowCovered(gapEnd, box.x0, box.x1))
            ++gapEnd;
        if (gapEnd - y >= minGap) {
            bands.push_back({box.x0, start, box.x1, y});
            start = gapEnd;
        }
        y = gapEnd;
    }
    bands.push_back({box.x0, start, box.x1, box.y1});
    // Too many: join the bands across the smallest gaps.
    while (static_cast<int>(bands.size()) > std::max(maxBands, 1)) {
        size_t smallest = 0;
        for (size_t i = 1; i + 1 < bands.size(); ++i)
            if (bands[i + 1].y0 - bands[i].y1 < bands[smallest + 1].y0 - bands[smallest].y1) smallest = i;
        bands[smallest].y1 = bands[smallest + 1].y1;
        bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(smallest) + 1);
    }
    std::vector<PixelBox> boxes;
    for (const PixelBox& band : bands)
        aroundCore(uncovered(band), boxes);
    return boxes;
}

void CoveredPixels::aroundCore(const PixelBox& band, std::vector<PixelBox>& boxes) const {
    if (band.empty()) return;
    // Small bands are drawn as they are: looking for a core would cost more than it saves.
    if (band.area() * 8 < static_cast<long long>(_width) * _height) {
        boxes.push_back(band);
        return;
    }
    // The longest covered run of the band's middle row, then the rows above and below over which
    // all of it stays covered.
    const int middle = (band.y0 + band.y1) / 2;
    int cx0 = band.x0, cx1 = band.x0;
    for (int x = band.x0; x < band.x1;) {
        if (!isCovered(x, middle)) {
            ++x;
            continue;
        }
        int end = x;
        while (end < band.x1 && isCovered(end, middle))
            ++end;
        if (end - x > cx1 - cx0) {
            cx0 = x;
            cx1 = end;
        }
        x = end;
    }
    int cy0 = middle, cy1 = middle;
    if (cx1 > cx0) {
        while (cy0 > band.y0 && rowCovered(cy0 - 1, cx0, cx1))
            --cy0;
        while (cy1 < band.y1 && rowCovered(cy1, cx0, cx1))
            ++cy1;
    }
    const PixelBox core{cx0, cy0, cx1, cy1};
    if (core.area() * 2 < band.area()) {
        boxes.push_back(band);
        return;
    }
    // The band less its covered core: the rows below and above it, and beside it to the left and
    // to the right; none of them overlap.
    const PixelBox around[4] = {{band.x0, band.y0, band.x1, cy0},
                                {band.x0, cy1, band.x1, band.y1},
                                {band.x0, cy0, cx0, cy1},
                                {cx1, cy0, band.x1, cy1}};
    for (const PixelBox& part : around) {
        const PixelBox left = uncovered(part);
        if (!left.empty()) boxes.push_back(left);
    }
}

bool CoveredPixels::coversAll() const {
    if (_width == 0 || _height == 0) return false;
    for (int y = 0; y < _height; ++y)
        if (!rowCovered(y, 0, _width)) return false;
    return true;
}

} // namespace cocos2d
