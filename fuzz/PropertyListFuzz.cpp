// Fuzzes the property-list reader; whatever it reads must also survive a write and a second read.
#include "SameValue.h"
#include "platform/PropertyList.h"

#include <cstdlib>

using cocos2d::PropertyList;
using cocos2d::Value;
using cocos2d::ValueMap;

using fuzz_values::same;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ValueMap map = PropertyList::readMap(reinterpret_cast<const char*>(data), size, "fuzz input");
    std::string text = PropertyList::write(map);
    ValueMap again = PropertyList::readMap(text.data(), text.size(), "fuzz rewrite");
    if (!same(Value(map), Value(again))) std::abort();
    PropertyList::readVector(reinterpret_cast<const char*>(data), size, "fuzz input");
    return 0;
}
