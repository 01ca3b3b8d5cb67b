// ContactGrid: filing rectangles by cell, in chunks found through a flat hash table, and gathering the
// colliders that touch a rectangle.
#include "physics/ContactGrid.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

// A few blocks wide: the query of a body usually reads one or two cells, each with a handful of colliders.
constexpr float kCellSize = 64.0f;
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

void ContactGrid::Cell::take(int slot) {
    // A query sorts what it gathers, so the order inside a cell does not matter.
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
        if (slots[i] != slot) continue;
        slots[i] = slots[slots.size() - 1];
        slots.pop_back();
        return;
    }
}

void ContactGrid::clear() {
    chunkKeys.clear();
    index.clear();
    chunks.clear();
    shift = 64;
    lastChunk = nullptr;
    oversized = Cell();
    filedCount = 0;
}

size_t ContactGrid::slotFor(std::uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
}

ContactGrid::Chunk* ContactGrid::findChunk(int x, int y) const {
    const std::uint64_t key = keyOf(x >> kChunkBits, y >> kChunkBits);
    if (lastChunk && lastKey == key) return lastChunk;
    if (chunkKeys.empty()) return nullptr;
    const size_t mask = chunkKeys.size() - 1;
    for (size_t i = slotFor(key);; i = (i + 1) & mask) {
        if (index[i] < 0) return nullptr;
        if (chunkKeys[i] != key) continue;
        lastKey = key;
        lastChunk = chunks[static_cast<size_t>(index[i])].get();
        return lastChunk;
    }
}

void ContactGrid::grow() {
    const size_t capacity = chunkKeys.empty() ? 64 : chunkKeys.size() * 2;
    int bits = 0;
    while ((size_t(1) << bits) < capacity)
        ++bits;
    std::vector<std::uint64_t> oldKeys(capacity);
    std::vector<int> oldIndex(capacity, -1);
    oldKeys.swap(chunkKeys);
    oldIndex.swap(index);
    shift = 64 - bits;
    const size_t mask = capacity - 1;
    for (size_t j = 0; j < oldKeys.size(); ++j) {
        if (oldIndex[j] < 0) continue;
        size_t i = slotFor(oldKeys[j]);
        while (index[i] >= 0)
            i = (i + 1) & mask;
        chunkKeys[i] = oldKeys[j];
        index[i] = oldIndex[j];
    }
}

ContactGrid::Chunk& ContactGrid::obtainChunk(int x, int y) {
    if (Chunk* chunk = findChunk(x, y)) return *chunk;
    if ((chunks.size() + 1) * 2 > chunkKeys.size()) grow();
    const std::uint64_t key = keyOf(x >> kChunkBits, y >> kChunkBits);
    const size_t mask = chunkKeys.size() - 1;
    size_t i = slotFor(key);
    while (index[i] >= 0)
        i = (i + 1) & mask;
    chunkKeys[i] = key;
    index[i] = static_cast<int>(chunks.size());
    chunks.push_back(std::make_unique<Chunk>());
    return *chunks.back();
}

void ContactGrid::file(int slot, const Rect& r, Filing& filing, bool margin) {
    filing.filed = true;
    ++filedCount;
    if (!finite(r)) {
        filing.oversize = true;
        oversized.add(slot);
        return;
    }
    const float m = margin ? kFilingMargin : 0.0f;
    filing.minX = cellOf(r.getMinX() - m);
    filing.maxX = cellOf(r.getMaxX() + m);
    filing.minY = cellOf(r.getMinY() - m);
    filing.maxY = cellOf(r.getMaxY() + m);
    filing.oversize = span(filing.minX, filing.maxX, filing.minY, filing.maxY) > kMaxFiledCells;
    if (filing.oversize) {
        oversized.add(slot);
        return;
    }
    for (int x = filing.minX; x <= filing.maxX; ++x)
        for (int y = filing.minY; y <= filing.maxY; ++y)
            obtainChunk(x, y).cells[localOf(x, y)].add(slot);
}

void ContactGrid::remove(int slot, Filing& filing) {
    if (!filing.filed) return;
    filing.filed = false;
    --filedCount;
    if (filing.oversize) {
        oversized.take(slot);
        return;
    }
    for (int x = filing.minX; x <= filing.maxX; ++x)
        for (int y = filing.minY; y <= filing.maxY; ++y)
            if (Chunk* chunk = findChunk(x, y)) chunk->cells[localOf(x, y)].take(slot);
}

void ContactGrid::update(int slot, const Rect& r, Filing& filing) {
    const bool known = filing.filed && !filing.oversize && finite(r);
    if (!known) {
        remove(slot, filing);
        file(slot, r, filing, false);
        return;
    }
    const int x0 = cellOf(r.getMinX()), x1 = cellOf(r.getMaxX());
    const int y0 = cellOf(r.getMinY()), y1 = cellOf(r.getMaxY());
    // Still inside the cells it is filed in: every query that can reach it still finds it.
    if (x0 >= filing.minX && x1 <= filing.maxX && y0 >= filing.minY && y1 <= filing.maxY) return;
    // Just across a border of its cells: a mover, which may well come back, so it gets the margin.
    // Anything else was placed somewhere new and is filed tight, as at registration.
    const bool nudged = x0 <= filing.maxX + 1 && x1 >= filing.minX - 1 && y0 <= filing.maxY + 1 &&
                        y1 >= filing.minY - 1;
    remove(slot, filing);
    file(slot, r, filing, nudged);
}

void ContactGrid::gatherCell(const Cell& cell, const Bounds& q, Key* keys, std::uint32_t stamp,
                             std::vector<int>& out) {
    cell.slots.forEach([&](int slot) {
        Key& key = keys[slot];
        if (key.stamp == stamp || !touches(q, key.bounds)) return;
        key.stamp = stamp;
        out.push_back(slot);
    });
}

void ContactGrid::gather(const Rect& r, Key* keys, std::uint32_t stamp, std::vector<int>& out) const {
    if (filedCount == 0) return;
    const Bounds q = boundsOf(r);
    gatherCell(oversized, q, keys, stamp, out);
    bool everything = !finite(r);
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!everything) {
        x0 = cellOf(r.getMinX());
        x1 = cellOf(r.getMaxX());
        y0 = cellOf(r.getMinY());
        y1 = cellOf(r.getMaxY());
        // A rectangle over more cells than there are: reading every cell is cheaper.
        everything = span(x0, x1, y0, y1) > static_cast<long long>(chunks.size()) * kChunkSide * kChunkSide;
    }
    if (everything) {
        for (const std::unique_ptr<Chunk>& chunk : chunks)
            for (const Cell& cell : chunk->cells)
                gatherCell(cell, q, keys, stamp, out);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (const Chunk* chunk = findChunk(x, y)) gatherCell(chunk->cells[localOf(x, y)], q, keys, stamp, out);
}
