// ContactGrid: filing rectangles by cell in a flat hash table and gathering a rectangle's neighbours.
#include "physics/ContactGrid.h"

#include "physics/Collider.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

constexpr float kCellSize = 32.0f;
// A rectangle reaching more cells than this is kept aside and offered to every query.
constexpr long long kMaxFiledCells = 256;
// Colliders are filed a little beyond their rectangle, so one resting on a cell border, nudged across
// it and pushed back every frame, keeps its cells.
constexpr float kFilingMargin = 1.0f;

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

long long span(int x0, int x1, int y0, int y1) {
    return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1);
}

} // namespace

int ContactGrid::cellOf(float v) {
    // A power of two: the product is the exact quotient.
    const float c = std::floor(v * (1.0f / kCellSize));
    if (!(c > -1.0e9f)) return -1000000000;
    if (!(c < 1.0e9f)) return 1000000000;
    return static_cast<int>(c);
}

std::uint64_t ContactGrid::keyOf(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

void ContactGrid::clear() {
    keys.clear();
    index.clear();
    lists.clear();
    shift = 64;
    oversized.clear();
    filedCount = 0;
}

size_t ContactGrid::slotFor(std::uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
}

const std::vector<ContactGrid::Entry>* ContactGrid::find(std::uint64_t key) const {
    if (keys.empty()) return nullptr;
    const size_t mask = keys.size() - 1;
    for (size_t i = slotFor(key);; i = (i + 1) & mask) {
        if (index[i] < 0) return nullptr;
        if (keys[i] == key) return &lists[static_cast<size_t>(index[i])];
    }
}

std::vector<ContactGrid::Entry>* ContactGrid::find(std::uint64_t key) {
    return const_cast<std::vector<Entry>*>(static_cast<const ContactGrid*>(this)->find(key));
}

void ContactGrid::grow() {
    const size_t capacity = keys.empty() ? 256 : keys.size() * 2;
    int bits = 0;
    while ((size_t(1) << bits) < capacity)
        ++bits;
    std::vector<std::uint64_t> oldKeys(capacity);
    std::vector<int> oldIndex(capacity, -1);
    oldKeys.swap(keys);
    oldIndex.swap(index);
    shift = 64 - bits;
    const size_t mask = capacity - 1;
    for (size_t j = 0; j < oldKeys.size(); ++j) {
        if (oldIndex[j] < 0) continue;
        size_t i = slotFor(oldKeys[j]);
        while (index[i] >= 0)
            i = (i + 1) & mask;
        keys[i] = oldKeys[j];
        index[i] = oldIndex[j];
    }
}

std::vector<ContactGrid::Entry>& ContactGrid::obtain(std::uint64_t key) {
    if (std::vector<Entry>* list = find(key)) return *list;
    if ((lists.size() + 1) * 2 > keys.size()) grow();
    const size_t mask = keys.size() - 1;
    size_t i = slotFor(key);
    while (index[i] >= 0)
        i = (i + 1) & mask;
    keys[i] = key;
    index[i] = static_cast<int>(lists.size());
    lists.emplace_back();
    return lists.back();
}

void ContactGrid::insert(Collider* c, std::uint64_t order, Filing& filing) {
    const Rect& r = c->rectRef();
    filing.filed = true;
    ++filedCount;
    if (!finite(r)) {
        filing.oversize = true;
        oversized.push_back({order, c});
        return;
    }
    filing.minX = cellOf(r.getMinX() - kFilingMargin);
    filing.maxX = cellOf(r.getMaxX() + kFilingMargin);
    filing.minY = cellOf(r.getMinY() - kFilingMargin);
    filing.maxY = cellOf(r.getMaxY() + kFilingMargin);
    filing.oversize = span(filing.minX, filing.maxX, filing.minY, filing.maxY) > kMaxFiledCells;
    if (filing.oversize) {
        oversized.push_back({order, c});
        return;
    }
    for (int x = filing.minX; x <= filing.maxX; ++x)
        for (int y = filing.minY; y <= filing.maxY; ++y)
            obtain(keyOf(x, y)).push_back({order, c});
}

void ContactGrid::remove(Collider* c, Filing& filing) {
    if (!filing.filed) return;
    filing.filed = false;
    --filedCount;
    auto takeOut = [c](std::vector<Entry>& list) {
        for (Entry& e : list) {
            if (e.collider != c) continue;
            e = list.back();
            list.pop_back();
            return;
        }
    };
    if (filing.oversize) {
        // Kept in registration order, so the entries stay sorted for anyone who reads them.
        oversized.erase(std::find_if(oversized.begin(), oversized.end(),
                                     [c](const Entry& e) { return e.collider == c; }));
        return;
    }
    for (int x = filing.minX; x <= filing.maxX; ++x)
        for (int y = filing.minY; y <= filing.maxY; ++y)
            if (std::vector<Entry>* list = find(keyOf(x, y))) takeOut(*list);
}

void ContactGrid::update(Collider* c, std::uint64_t order, Filing& filing) {
    const Rect& r = c->rectRef();
    // Still inside the cells it is filed in: every query that can reach it still finds it.
    if (filing.filed && !filing.oversize && finite(r) && cellOf(r.getMinX()) >= filing.minX &&
        cellOf(r.getMaxX()) <= filing.maxX && cellOf(r.getMinY()) >= filing.minY &&
        cellOf(r.getMaxY()) <= filing.maxY)
        return;
    remove(c, filing);
    insert(c, order, filing);
}

void ContactGrid::gather(const Rect& r, std::vector<Entry>& out) const {
    if (filedCount == 0) return;
    out.insert(out.end(), oversized.begin(), oversized.end());
    bool everything = !finite(r);
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!everything) {
        x0 = cellOf(r.getMinX());
        x1 = cellOf(r.getMaxX());
        y0 = cellOf(r.getMinY());
        y1 = cellOf(r.getMaxY());
        // A rectangle over more cells than are filled: reading every cell is cheaper.
        everything = span(x0, x1, y0, y1) > static_cast<long long>(lists.size());
    }
    if (everything) {
        for (const std::vector<Entry>& list : lists)
            out.insert(out.end(), list.begin(), list.end());
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (const std::vector<Entry>* list = find(keyOf(x, y)))
                out.insert(out.end(), list->begin(), list->end());
}
