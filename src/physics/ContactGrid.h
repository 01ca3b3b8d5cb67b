// A uniform grid of 64 px cells over collider rectangles, hashed by chunks of cells so the world has no
// bounds. The collision engine keeps one for solid and one for trigger colliders and asks it which
// colliders touch a rectangle; rectangles too large for the cells are offered to every query.
//
// The grid files the engine's slot numbers, not colliders: a query reads each partner's bounds from
// the engine's flat array of slots, so nothing is dereferenced for partners that are merely nearby.
#pragma once

#include "cocos2d.h"
#include "physics/SmallIntList.h"

#include <cstdint>
#include <memory>
#include <vector>

class ContactGrid {
public:
    // A collider's rectangle as the overlap test reads it: min = origin, max = origin + size.
    struct Bounds {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    // What a query reads of each registered collider, kept together so one load brings all of it.
    struct alignas(32) Key {
        Bounds bounds;
        // Registration order: a later registration has a larger number.
        std::uint64_t order = 0;
        int id = 0;
        // The last query that took the slot as a candidate.
        std::uint32_t stamp = 0;
    };
    // Where a slot is filed; kept by the owner of the bookkeeping.
    struct Filing {
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool filed = false;
        bool oversize = false;
    };

    static Bounds boundsOf(const cocos2d::Rect& r) {
        return {r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
    }
    // The overlap test's first step: shared edges and corners touch (and so does anything not a number).
    static bool touches(const Bounds& a, const Bounds& b) {
        return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
    }

    void clear();
    void insert(int slot, const cocos2d::Rect& r, Filing& filing) { file(slot, r, filing, false); }
    void remove(int slot, Filing& filing);
    // Files the slot again only when its rectangle reaches other cells.
    void update(int slot, const cocos2d::Rect& r, Filing& filing);
    // Appends every filed slot whose bounds touch the rectangle, once per query: a slot whose stamp
    // is already the query's is skipped, and an appended one gets it.
    void gather(const cocos2d::Rect& r, Key* keys, std::uint32_t stamp, std::vector<int>& out) const;
    bool empty() const { return filedCount == 0; }

private:
    // A cell keeps its first few slots in place, in one cache line with its count, and the rest
    // aside: a cell usually holds a handful of colliders.
    struct alignas(64) Cell {
        SmallIntList<12> slots;

        void add(int slot) { slots.push_back(slot); }
        void take(int slot);
    };
    // Cells are kept in square chunks, so the few cells one query reads, and those of the next query
    // nearby, sit together in memory.
    static constexpr int kChunkBits = 3;
    static constexpr int kChunkSide = 1 << kChunkBits;
    struct Chunk {
        Cell cells[kChunkSide * kChunkSide];
    };

    static int cellOf(float v);
    static std::uint64_t keyOf(int x, int y);
    static int localOf(int x, int y) { return ((x & (kChunkSide - 1)) << kChunkBits) | (y & (kChunkSide - 1)); }
    // The chunk holding cell (x, y), or null when none was made.
    Chunk* findChunk(int x, int y) const;
    Chunk& obtainChunk(int x, int y);
    void grow();
    size_t slotFor(std::uint64_t key) const;
    // With margin, the rectangle is filed a little wider, for a collider nudged across a cell border.
    void file(int slot, const cocos2d::Rect& r, Filing& filing, bool margin);
    static void gatherCell(const Cell& cell, const Bounds& q, Key* keys, std::uint32_t stamp,
                           std::vector<int>& out);

    // Open addressing, linear probing, keyed by chunk; chunks[index[i]] is the chunk under keys[i].
    std::vector<std::uint64_t> chunkKeys;
    std::vector<int> index;
    std::vector<std::unique_ptr<Chunk>> chunks;
    int shift = 64;
    // The chunk the last lookup found: queries come in runs over the same neighbourhood.
    mutable std::uint64_t lastKey = 0;
    mutable Chunk* lastChunk = nullptr;
    Cell oversized;
    size_t filedCount = 0;
};
