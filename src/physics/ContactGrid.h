// A uniform grid of 32 px cells over collider rectangles, hashed by cell so the world has no bounds.
// The collision engine keeps one for solid and one for trigger colliders and asks it which colliders
// may touch a rectangle; rectangles too large for the cells are offered to every query.
#pragma once

#include "cocos2d.h"

#include <cstdint>
#include <vector>

class Collider;

class ContactGrid {
public:
    struct Entry {
        // Registration order of the collider: larger is later.
        std::uint64_t order;
        Collider* collider;
    };
    // Where a collider is filed; kept by its owner of the bookkeeping.
    struct Filing {
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool filed = false;
        bool oversize = false;
    };

    void clear();
    void insert(Collider* c, std::uint64_t order, Filing& filing);
    void remove(Collider* c, Filing& filing);
    // Files the collider again only when its rectangle reaches other cells.
    void update(Collider* c, std::uint64_t order, Filing& filing);
    // Appends every collider filed in a cell the rectangle reaches, and the oversize ones; a collider
    // may come more than once.
    void gather(const cocos2d::Rect& r, std::vector<Entry>& out) const;
    bool empty() const { return filedCount == 0; }

private:
    static int cellOf(float v);
    static std::uint64_t keyOf(int x, int y);
    std::vector<Entry>* find(std::uint64_t key);
    const std::vector<Entry>* find(std::uint64_t key) const;
    std::vector<Entry>& obtain(std::uint64_t key);
    void grow();
    size_t slotFor(std::uint64_t key) const;

    // Open addressing, linear probing; lists[index[i]] is the cell under keys[i].
    std::vector<std::uint64_t> keys;
    std::vector<int> index;
    std::vector<std::vector<Entry>> lists;
    int shift = 64;
    std::vector<Entry> oversized;
    size_t filedCount = 0;
};
