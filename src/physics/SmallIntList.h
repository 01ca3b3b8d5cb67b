// A list of ints whose first N stay in place, inside the owner, and the rest aside on the heap: the
// engine's lists (a grid cell's colliders, a collider's partners) usually hold a handful.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

template <std::uint32_t N> class SmallIntList {
public:
    static constexpr std::uint32_t kInPlace = N;

    std::uint32_t size() const { return count; }
    bool empty() const { return count == 0; }
    int operator[](std::uint32_t i) const { return i < N ? inPlace[i] : aside[i - N]; }
    int& operator[](std::uint32_t i) { return i < N ? inPlace[i] : aside[i - N]; }

    void push_back(int value) {
        if (count >= N && count - N == asideCapacity) {
            const std::uint32_t capacity = asideCapacity ? asideCapacity * 2 : N;
            std::unique_ptr<int[]> wider(new int[capacity]);
            std::copy(aside.get(), aside.get() + asideCapacity, wider.get());
            aside = std::move(wider);
            asideCapacity = capacity;
        }
        (*this)[count++] = value;
    }
    void pop_back() { --count; }
    void clear() { count = 0; }

    // Calls f on every value, in order, without asking at each one where it is kept.
    template <typename F> void forEach(F&& f) const {
        const std::uint32_t here = std::min(count, N);
        for (std::uint32_t i = 0; i < here; ++i)
            f(inPlace[i]);
        for (std::uint32_t i = N; i < count; ++i)
            f(aside[i - N]);
    }

private:
    std::uint32_t count = 0;
    std::uint32_t asideCapacity = 0;
    int inPlace[N] = {};
    std::unique_ptr<int[]> aside;
};
