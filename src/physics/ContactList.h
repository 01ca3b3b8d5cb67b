// The ids of the partners one collider is in contact with (or has silenced), oldest first. Kept
// inside the collider: a query reads its own list right beside the rest of the collider, and most
// lists hold a handful of ids, which stay in place without an allocation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

class ContactList {
public:
    ContactList() = default;
    ContactList(const ContactList&) = delete;
    ContactList& operator=(const ContactList&) = delete;

    bool empty() const { return count == 0; }
    std::uint32_t size() const { return count; }
    int operator[](std::uint32_t i) const { return i < kInPlace ? inPlace[i] : aside[i - kInPlace]; }
    int back() const { return (*this)[count - 1]; }

    bool holds(int id) const {
        const std::uint32_t here = std::min(count, kInPlace);
        for (std::uint32_t i = 0; i < here; ++i)
            if (inPlace[i] == id) return true;
        for (std::uint32_t i = kInPlace; i < count; ++i)
            if (aside[i - kInPlace] == id) return true;
        return false;
    }

    // Appends id unless it is there already.
    void add(int id) {
        if (holds(id)) return;
        if (count >= kInPlace && count - kInPlace == asideCapacity) {
            const std::uint32_t capacity = asideCapacity ? asideCapacity * 2 : kInPlace;
            std::unique_ptr<int[]> wider(new int[capacity]);
            std::copy(aside.get(), aside.get() + asideCapacity, wider.get());
            aside = std::move(wider);
            asideCapacity = capacity;
        }
        at(count++) = id;
    }

    // Takes id out, keeping the others in order.
    void remove(int id) {
        std::uint32_t i = 0;
        while (i < count && (*this)[i] != id)
            ++i;
        if (i == count) return;
        for (; i + 1 < count; ++i)
            at(i) = (*this)[i + 1];
        --count;
    }

    void clear() { count = 0; }

    template <typename Out> void copyTo(Out& out) const {
        for (std::uint32_t i = 0; i < count; ++i)
            out.push_back((*this)[i]);
    }

private:
    static constexpr std::uint32_t kInPlace = 4;
    int& at(std::uint32_t i) { return i < kInPlace ? inPlace[i] : aside[i - kInPlace]; }

    std::uint32_t count = 0;
    std::uint32_t asideCapacity = 0;
    int inPlace[kInPlace] = {};
    std::unique_ptr<int[]> aside;
};
