// Fuzzes the property-list reader; whatever it reads must also survive a write and a second read.
#include "platform/PropertyList.h"

#include <cmath>
#include <cstdlib>

using cocos2d::PropertyList;
using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

// Value equality, except that a NaN read from the input equals itself.
bool same(const Value& a, const Value& b) {
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
    case Value::Type::DOUBLE: return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    case Value::Type::VECTOR: {
        const auto& x = a.asValueVector();
        const auto& y = b.asValueVector();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i])) return false;
        return true;
    }
    case Value::Type::MAP: {
        const auto& x = a.asValueMap();
        const auto& y = b.asValueMap();
        if (x.size() != y.size()) return false;
        for (const auto& entry : x) {
            auto other = y.find(entry.first);
            if (other == y.end() || !same(entry.second, other->second)) return false;
        }
        return true;
    }
    default: return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ValueMap map = PropertyList::readMap(reinterpret_cast<const char*>(data), size, "fuzz input");
    std::string text = PropertyList::write(map);
    ValueMap again = PropertyList::readMap(text.data(), text.size(), "fuzz rewrite");
    if (!same(Value(map), Value(again))) std::abort();
    PropertyList::readVector(reinterpret_cast<const char*>(data), size, "fuzz input");
    return 0;
}
