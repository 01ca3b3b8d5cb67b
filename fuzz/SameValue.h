// Value equality for the fuzz targets' round-trip checks: as Value's own, except that a NaN real
// read from the input equals itself.
#pragma once

#include "base/Value.h"

#include <cmath>

namespace fuzz_values {

inline bool same(const cocos2d::Value& a, const cocos2d::Value& b) {
    using cocos2d::Value;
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

} // namespace fuzz_values
