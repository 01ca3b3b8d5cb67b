// A hash map from keys to Refs that holds one reference to each value while it is in the map.
#pragma once

#include "base/Ref.h"

#include <type_traits>
#include <unordered_map>
#include <vector>

namespace cocos2d {

// Wraps an unordered_map and pairs each entry with one retain. Copying retains every value, moving
// hands the references over with the entries, and erase and clear take entries out of the map
// before releasing them. The pointers that at, find and the iterators give out carry no reference
// of their own, so a caller who keeps one past the entry's life must retain it.
template <class K, class V> class Map {

public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    Map() = default;
    Map(const Map& other) : _data(other._data) {
        for (auto& entry : _data) entry.second->retain();
    }
    // The references travel with the entries, so nothing is retained. The clear makes sure other
    // is empty; otherwise its destructor would release values this map now owns.
    Map(Map&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Map() { clear(); }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the new values before its destructor releases the old ones, so an
            // object held by both maps never drops to zero.
            Map copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_data.size());
        for (auto& entry : _data) result.push_back(entry.first);
        return result;
    }
    // Null when the key is absent.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }

    void insert(const K& key, V object) {
        if (!object) return;
        // Retain comes before erase: putting back an object whose only reference is the map's goes
        // 1, 2, 1 instead of reaching 0 and being freed.
        object->retain();
        erase(key);
        _data.emplace(key, object);
    }
    iterator erase(const_iterator position) {
        // The pointer is saved because erasing destroys the entry. Position must not be end().
        V object = position->second;
        auto next = _data.erase(position);
        object->release();
        return next;
    }
    size_t erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        erase(const_iterator(it));
        return 1;
    }
    void clear() {
        // Releasing may run destructors that use this map; they find it empty, and the loop walks
        // a container they can't reach.
        RefMap old;
        old.swap(_data);
        for (auto& entry : old) entry.second->release();
    }

private:
    RefMap _data;
};

} // namespace cocos2d
