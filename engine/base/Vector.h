// An ordered list of Refs that holds one reference to each element while it is in the list.
#pragma once

#include "base/Ref.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace cocos2d {

// Keeps a std::vector of pointers and balances reference counts around it: adding, inserting or
// copying an element calls retain, and removing it or destroying the list calls release. Null
// pointers are refused on the way in, so the removal code can call release without a check. Moves
// and swaps hand over the whole array with its references, so no count changes. Removal takes the
// pointer out of the array before releasing it, because release may destroy the object.
template <class T> class Vector {

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    explicit Vector(ssize_t capacity) { _data.reserve(capacity); }
    // Goes through pushBack, so null entries in the braces are skipped and the list can be shorter
    // than the initializer.
    Vector(std::initializer_list<T> list) {
        for (T object : list) pushBack(object);
    }
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }

    // The copy retains the incoming elements before the old ones are released at the end of the
    // block, so an object present in both lists never drops to zero references in between.
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            // The current elements must be released here, since the move below overwrites the
            // array without touching their counts.
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }
    void swap(Vector& other) noexcept { _data.swap(other._data); }

    // Assigning a different pointer through a mutable iterator bypasses retain and release;
    // replace() swaps an element with its counts kept right.
    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }
    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    void reserve(ssize_t n) { _data.reserve(n); }
    const std::vector<T>& data() const { return _data; }

    // Bounds are checked by std::vector::at, which throws out_of_range; a negative index converts
    // to a huge unsigned one and throws too. front() and back() have no such check and need a
    // non-empty list.
    T at(ssize_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    T getRandomObject() const = delete; // game code draws through its own generator

    ssize_t getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }
    bool contains(T object) const { return find(object) != _data.end(); }

    void pushBack(T object) {
        if (!object) return;
        _data.push_back(object);
        object->retain();
    }
    void pushBack(const Vector<T>& other) {
        for (T object : other) pushBack(object);
    }
    // Valid indexes run from 0 to size(), where size() appends.
    void insert(ssize_t index, T object) {
        if (!object) return;
        _data.insert(_data.begin() + index, object);
        object->retain();
    }
    void replace(ssize_t index, T object) {
        if (!object) return;
        // Retaining first matters when the new object is the one already at this index: releasing
        // first could destroy it while the list still points to it.
        object->retain();
        T old = _data[index];
        _data[index] = object;
        old->release();
    }
    void popBack() {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    void eraseObject(T object, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == object) {
                it = _data.erase(it);
                object->release();
                if (!removeAll) break;
            } else {
                ++it;
            }
        }
    }
    // The position must refer to an element, not end(), because it is dereferenced to find what to
    // release.
    iterator erase(iterator position) {
        T object = *position;
        auto next = _data.erase(position);
        object->release();
        return next;
    }
    iterator erase(ssize_t index) { return erase(_data.begin() + index); }
    // The elements move to a local array first, so a destructor triggered by release sees this
    // list already empty.
    void clear() {
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) object->release();
    }
    bool equals(const Vector& other) const { return _data == other._data; }

private:
    void retainAll() {
        for (T object : _data) object->retain();
    }

    std::vector<T> _data;
};

} // namespace cocos2d
