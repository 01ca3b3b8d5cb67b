// The ids of the partners one collider is in contact with, oldest first. Kept inside the collider:
// a query reads its own list right beside the rest of the collider, and most lists hold a handful of
// ids, which stay in place without an allocation.
#pragma once

#include "physics/SmallIntList.h"

class ContactList {
public:
    bool holds(int id) const {
        for (std::uint32_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return true;
        return false;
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
