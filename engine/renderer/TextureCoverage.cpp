// Measuring and keeping the see-through parts of textures.
#include "renderer/TextureCoverage.h"

#include "renderer/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace cocos2d {

namespace {

std::mutex& tableMutex() {
    static std::mutex mutex;
    return mutex;
}

// Left to the end of the process: textures may still go while statics are destroyed.
std::unordered_map<const Texture2D*, TextureCoverage>& measured() {
    static auto* table = new std::unordered_map<const Texture2D*, TextureCoverage>();
    return *table;
}

// The rectangles asked about, by texture: left, top, right and bottom in 16 bits each.
std::unordered_map<const Texture2D*, std::unordered_map<uint64_t, bool>>& opaqueRects() {
    static auto* table = new std::unordered_map<const Texture2D*, std::unordered_map<uint64_t, bool>>();
    return *table;
}

std::unordered_set<const Texture2D*>& drawnByGL() {
    static auto* set = new std::unordered_set<const Texture2D*>();
    return *set;
}

TextureCoverage measure(const Texture2D* texture) {
    TextureCoverage coverage;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    const std::vector<unsigned char>& pixels = texture->getPixels();
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return coverage;
    coverage.known = true;
    coverage.visibleLeft = width;
    coverage.visibleTop = height;
    int runTop = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        bool opaqueRow = true;
        for (int x = 0; x < width; ++x) {
            const unsigned char alpha = row[x * 4 + 3];
            if (alpha != 255) opaqueRow = false;
            if (alpha == 0) continue;
            coverage.visibleLeft = std::min(coverage.visibleLeft, x);
            coverage.visibleRight = std::max(coverage.visibleRight, x + 1);
            coverage.visibleTop = std::min(coverage.visibleTop, y);
            coverage.visibleBottom = std::max(coverage.visibleBottom, y + 1);
        }
        if (!opaqueRow) {
            runTop = y + 1;
        } else if (y + 1 - runTop > coverage.opaqueBottom - coverage.opaqueTop) {
            coverage.opaqueTop = runTop;
            coverage.opaqueBottom = y + 1;
        }
    }
    if (coverage.visibleRight == 0) coverage.visibleLeft = coverage.visibleTop = 0;
    return coverage;
}

} // namespace

TextureCoverage TextureCoverage::of(const Texture2D* texture) {
    if (!texture) return TextureCoverage();
    std::lock_guard<std::mutex> lock(tableMutex());
    if (drawnByGL().count(texture)) return TextureCoverage();
    auto found = measured().find(texture);
    if (found != measured().end()) return found->second;
    const TextureCoverage coverage = measure(texture);
    measured()[texture] = coverage;
    return coverage;
}

bool TextureCoverage::isOpaque(const Texture2D* texture, int left, int top, int right, int bottom) {
    if (!texture) return false;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    if (left < 0 || top < 0 || right > width || bottom > height || left >= right || top >= bottom || width > 0xFFFF ||
        height > 0xFFFF)
        return false;
    std::lock_guard<std::mutex> lock(tableMutex());
    if (drawnByGL().count(texture)) return false;
    const uint64_t key = uint64_t(left) | uint64_t(top) << 16 | uint64_t(right) << 32 | uint64_t(bottom) << 48;
    auto& rects = opaqueRects()[texture];
    auto found = rects.find(key);
    if (found != rects.end()) return found->second;
    const std::vector<unsigned char>& pixels = texture->getPixels();
    bool opaque = pixels.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    for (int y = top; opaque && y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    rects[key] = opaque;
    return opaque;
}

void TextureCoverage::forget(const Texture2D* texture) {
    std::lock_guard<std::mutex> lock(tableMutex());
    measured().erase(texture);
    opaqueRects().erase(texture);
    drawnByGL().erase(texture);
}

void TextureCoverage::markDrawnByGL(const Texture2D* texture) {
    std::lock_guard<std::mutex> lock(tableMutex());
    measured().erase(texture);
    opaqueRects().erase(texture);
    drawnByGL().insert(texture);
}

} // namespace cocos2d
