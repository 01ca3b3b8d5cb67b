// An owned block of bytes read from a file or an archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace cocos2d {

// Holds bytes in a vector and treats "no bytes" as null, so an empty file and a missing one look
// the same to callers.
class Data {
public:
    static const Data Null;

    Data() = default;
    unsigned char* getBytes() { return _bytes.empty() ? nullptr : _bytes.data(); }
    const unsigned char* getBytes() const { return _bytes.empty() ? nullptr : _bytes.data(); }
    ssize_t getSize() const { return static_cast<ssize_t>(_bytes.size()); }
    bool isNull() const { return _bytes.empty(); }
    // A zero or negative size leaves the block empty instead of forming a range that ends before
    // it starts.
    void copy(const unsigned char* bytes, ssize_t size) { _bytes.assign(bytes, bytes + (size > 0 ? size : 0)); }
    void fastSet(std::vector<unsigned char>&& bytes) { _bytes = std::move(bytes); }
    void clear() { _bytes.clear(); }
    bool operator==(const Data& o) const { return _bytes == o._bytes; }

private:
    std::vector<unsigned char> _bytes;
};

} // namespace cocos2d
