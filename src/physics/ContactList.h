// The ids of the partners one collider is in contact with, oldest first. Kept inside the collider:
// a query reads its own list right beside the rest of the collider, and most lists hold a handful of
// ids, which stay in place without an allocation.
#pragma once

#include "physics/SmallIntList.h"

class ContactList {
public:
    bool empty() const { return ids.empty(); }
    std::uint32_t size() const { return ids.size(); }
    int operator[](std::uint32_t i) const { return ids[i]; }
    int back() const { return ids[ids.size() - 1]; }

    bool holds(int id) const {
        bool found = false;
        ids.forEach([&](int held) { found = found || held == id; });
        return found;
    }

    // Appends id unless it is there already.
    void add(int id) {
        if (!holds(id)) ids.push_back(id);
    }

    // Takes id out, keeping the others in order.
    void remove(int id) {
        std::uint32_t i = 0;
        while (i < ids.size() && ids[i] != id)
            ++i;
        if (i == ids.size()) return;
        for (; i + 1 < ids.size(); ++i)
            ids[i] = ids[i + 1];
        ids.pop_back();
    }

    void clear() { ids.clear(); }

    template <typename Out> void copyTo(Out& out) const {
        ids.forEach([&](int id) { out.push_back(id); });
    }

private:
    SmallIntList<4> ids;
};
