// Measuring and keeping the see-through parts of textures.
#include "renderer/TextureCoverage.h"

#include "renderer/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace cocos2d {

namespace {

// Scans a texture's kept RGBA bytes and remembers the answers by texture pointer. Each public
// query takes the one mutex, gives the unknown answer for a texture in the drawnByGL set, then
// looks in its own table; only a miss scans the pixels, and the result is stored even when the
// pixels were unusable. forget and markDrawnByGL drop a texture's entries under the same mutex.
// The helpers take no lock and rely on the caller holding it; std::mutex is not recursive, so no
// public function may call another one while it holds the lock.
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

// A null list is stored as well, for a texture that had no pixels when asked.
std::unordered_map<const Texture2D*, std::shared_ptr<const std::vector<TexelRegion>>>& regionTable() {
    static auto* table = new std::unordered_map<const Texture2D*, std::shared_ptr<const std::vector<TexelRegion>>>();
    return *table;
}

std::unordered_map<const Texture2D*, bool>& plainWhiteTable() {
    static auto* table = new std::unordered_map<const Texture2D*, bool>();
    return *table;
}

std::unordered_set<const Texture2D*>& drawnByGL() {
    static auto* set = new std::unordered_set<const Texture2D*>();
    return *set;
}

// One pass over the rows gathers both the visible bounds and the longest opaque run of rows.
TextureCoverage measure(const Texture2D* texture) {
    TextureCoverage coverage;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    const std::vector<unsigned char>& pixels = texture->getPixels();
    // Too few bytes leave known false, and the test also guards the indexing below. The product is
    // taken in size_t so that it cannot overflow int.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return coverage;
    coverage.known = true;
    // Left and top start past the far edge so that the first visible texel lowers them through
    // std::min.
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
        // runTop is the first row after the last one that was not opaque. With rows 0-1 and 3-6
        // opaque, the run 0 to 2 is kept first, row 2 moves runTop to 3, and row 5 makes 3 to 6
        // longer, which row 6 extends to 7. Of equal runs the upper one stays.
        if (!opaqueRow) {
            runTop = y + 1;
        } else if (y + 1 - runTop > coverage.opaqueBottom - coverage.opaqueTop) {
            coverage.opaqueTop = runTop;
            coverage.opaqueBottom = y + 1;
        }
    }
    // No visible texel was met, so the starting values are put back to an empty rectangle.
    if (coverage.visibleRight == 0) coverage.visibleLeft = coverage.visibleTop = 0;
    return coverage;
}

// Mixed is the cautious answer: turning a Clear or Opaque run into Mixed loses a saving but makes
// no false claim.
enum class Kind : unsigned char { Clear, Opaque, Mixed };

// Works band by band: each column gets a kind, equal neighbours become runs, short runs are
// blended away, and each run left that is not clear lengthens a region from the band above or
// starts a new one.
std::vector<TexelRegion> findRegions(const Texture2D* texture) {
    std::vector<TexelRegion> regions;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    const std::vector<unsigned char>& pixels = texture->getPixels();
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return regions;
    const auto alpha = [&](int x, int y) {
        return pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
    };
    std::vector<Kind> column(static_cast<size_t>(width)), kind(static_cast<size_t>(width));
    // The regions of the band above, open to be lengthened by the same run in this band.
    std::vector<size_t> open, nowOpen;
    struct Run {
        int x0, x1;
        Kind kind;
    };
    std::vector<Run> runs;
    // A small picture is drawn large: its texels are cut finer.
    const int bandRows = std::max(1, std::min(TextureCoverage::kBandRows, height / 32));
    // A width of 100 gives a minimum run of 3, and a height of 100 bands of 3 rows. Under 32
    // texels wide the minimum is 0, so no run counts as short.
    const int minRun = std::min(TextureCoverage::kMinRun, width / 32);
    for (int y0 = 0; y0 < height; y0 += bandRows) {
        const int y1 = std::min(height, y0 + bandRows);
        // Each column over the band's rows and one more row each way (within the texture).
        const int r0 = std::max(0, y0 - 1), r1 = std::min(height, y1 + 1);
        for (int x = 0; x < width; ++x) {
            bool clear = true, opaque = true;
            // The row range holds at least one row, so clear and opaque cannot both stay true; the
            // loop stops once both are false.
            for (int y = r0; y < r1 && (clear || opaque); ++y) {
                const unsigned char a = alpha(x, y);
                clear = clear && a == 0;
                opaque = opaque && a == 255;
            }
            column[static_cast<size_t>(x)] = clear ? Kind::Clear : opaque ? Kind::Opaque : Kind::Mixed;
        }
        // And one column each way.
        for (int x = 0; x < width; ++x) {
            const Kind left = column[static_cast<size_t>(std::max(0, x - 1))];
            const Kind self = column[static_cast<size_t>(x)];
            const Kind right = column[static_cast<size_t>(std::min(width - 1, x + 1))];
            // Written to a second array because the next column still needs this one's unwidened
            // kind. At the texture's sides the clamped neighbour is the column itself, so the
            // border alone does not make it Mixed.
            kind[static_cast<size_t>(x)] = left == self && self == right ? self : Kind::Mixed;
        }
        runs.clear();
        for (int x = 0; x < width;) {
            int end = x + 1;
            while (end < width && kind[static_cast<size_t>(end)] == kind[static_cast<size_t>(x)])
                ++end;
            runs.push_back({x, end, kind[static_cast<size_t>(x)]});
            x = end;
        }
        // Short opaque runs, and short clear runs between two others, are blended with their
        // neighbours; then neighbours of one kind join.
        for (size_t i = 0; i < runs.size(); ++i) {
            Run& run = runs[i];
            const bool inner = i > 0 && i + 1 < runs.size();
            // With a minimum of 8, opaque columns 10 to 14 between mixed runs 0 to 10 and 14 to 40
            // become Mixed, and the joining below leaves one run, 0 to 40. A short clear run at
            // either side stays clear, as dropping it splits nothing.
            if (run.x1 - run.x0 < minRun &&
                (run.kind == Kind::Opaque || (run.kind == Kind::Clear && inner)))
                run.kind = Kind::Mixed;
        }
        // Joined in place: joined never passes i, so no run is overwritten before it is read.
        size_t joined = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (joined > 0 && runs[joined - 1].kind == runs[i].kind)
                runs[joined - 1].x1 = runs[i].x1;
            else
                runs[joined++] = runs[i];
        }
        runs.resize(joined);
        nowOpen.clear();
        for (const Run& run : runs) {
            if (run.kind == Kind::Clear) continue;
            const bool opaque = run.kind == Kind::Opaque;
            bool lengthened = false;
            // open holds indexes, not pointers, since push_back may move the regions. Only a run
            // with the same sides and opacity lengthens one; any other starts a new rectangle,
            // which keeps the regions from overlapping.
            for (size_t index : open) {
                TexelRegion& above = regions[index];
                if (above.left == run.x0 && above.right == run.x1 && above.opaque == opaque && above.bottom == y0) {
                    above.bottom = y1;
                    nowOpen.push_back(index);
                    lengthened = true;
                    break;
                }
            }
            if (lengthened) continue;
            nowOpen.push_back(regions.size());
            regions.push_back({run.x0, y0, run.x1, y1, opaque});
        }
        open.swap(nowOpen);
    }
    return regions;
}

} // namespace

// Null means no texture, no kept pixels or one drawn by OpenGL. An empty list means all clear or
// too few pixels, which only known from of() tells apart. The shared pointer keeps a caller's list
// alive after forget drops the table's.
std::shared_ptr<const std::vector<TexelRegion>> TextureCoverage::regions(const Texture2D* texture) {
    if (!texture) return nullptr;
    std::lock_guard<std::mutex> lock(tableMutex());
    if (drawnByGL().count(texture)) return nullptr;
    auto found = regionTable().find(texture);
    if (found != regionTable().end()) return found->second;
    std::shared_ptr<const std::vector<TexelRegion>> made;
    if (!texture->getPixels().empty()) made = std::make_shared<const std::vector<TexelRegion>>(findRegions(texture));
    regionTable()[texture] = made;
    return made;
}

// The lock is held through the measuring, so two threads asking at once do not both scan. An
// unknown result is kept too, until forget.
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

bool TextureCoverage::isPlainWhite(const Texture2D* texture) {
    if (!texture) return false;
    std::lock_guard<std::mutex> lock(tableMutex());
    if (drawnByGL().count(texture)) return false;
    auto found = plainWhiteTable().find(texture);
    if (found != plainWhiteTable().end()) return found->second;
    // Negative sizes count as zero, and an empty texture is not white.
    const size_t channels = static_cast<size_t>(std::max(0, texture->getPixelsWide())) *
                            static_cast<size_t>(std::max(0, texture->getPixelsHigh())) * 4;
    const std::vector<unsigned char>& pixels = texture->getPixels();
    // A picture of the game stops at its first texel that is not white: the search costs nothing.
    const bool white = channels > 0 && pixels.size() >= channels &&
                       std::all_of(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(channels),
                                   [](unsigned char channel) { return channel == 255; });
    plainWhiteTable()[texture] = white;
    return white;
}

bool TextureCoverage::isOpaque(const Texture2D* texture, int left, int top, int right, int bottom) {
    if (!texture) return false;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    // Also keeps each side within 16 bits for the key below; a larger value would spill into the
    // next field.
    if (left < 0 || top < 0 || right > width || bottom > height || left >= right || top >= bottom || width > 0xFFFF ||
        height > 0xFFFF)
        return false;
    std::lock_guard<std::mutex> lock(tableMutex());
    if (drawnByGL().count(texture)) return false;
    // The rectangle 1, 2, 3, 4 gives 0x0004000300020001, so different rectangles never share a
    // key.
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

// Needed before a texture's address can be used again, or a new texture there would get the old
// one's answers. It also lifts the OpenGL mark.
void TextureCoverage::forget(const Texture2D* texture) {
    std::lock_guard<std::mutex> lock(tableMutex());
    measured().erase(texture);
    opaqueRects().erase(texture);
    regionTable().erase(texture);
    plainWhiteTable().erase(texture);
    drawnByGL().erase(texture);
}

// Earlier answers go along with the marking, and the mark holds until forget.
void TextureCoverage::markDrawnByGL(const Texture2D* texture) {
    std::lock_guard<std::mutex> lock(tableMutex());
    measured().erase(texture);
    opaqueRects().erase(texture);
    regionTable().erase(texture);
    plainWhiteTable().erase(texture);
    drawnByGL().insert(texture);
}

} // namespace cocos2d
