// Measuring and keeping the see-through parts of textures.
#include "renderer/TextureCoverage.h"

#include "renderer/Texture2D.h"

#include <algorithm>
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

void TextureCoverage::forget(const Texture2D* texture) {
    std::lock_guard<std::mutex> lock(tableMutex());
    measured().erase(texture);
    drawnByGL().erase(texture);
}

void TextureCoverage::markDrawnByGL(const Texture2D* texture) {
    std::lock_guard<std::mutex> lock(tableMutex());
    measured().erase(texture);
    drawnByGL().insert(texture);
}

} // namespace cocos2d
