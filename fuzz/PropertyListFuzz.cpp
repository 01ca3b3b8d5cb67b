// Fuzzes the property-list reader; whatever it reads must also survive a write and a second read,
// and whatever the plain-form reader takes it must read as the document reader does.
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
    ValueMap plain;
    if (PropertyList::readPlainMap(reinterpret_cast<const char*>(data), size, plain) &&
        !same(Value(plain), Value(PropertyList::readMapWithDocument(reinterpret_cast<const char*>(data), size, "fuzz"))))
        std::abort();
    cocos2d::ValueVector plainList;
    if (PropertyList::readPlainVector(reinterpret_cast<const char*>(data), size, plainList) &&
        !same(Value(plainList),
              Value(PropertyList::readVectorWithDocument(reinterpret_cast<const char*>(data), size, "fuzz"))))
        std::abort();
    PropertyList::readVector(reinterpret_cast<const char*>(data), size, "fuzz input");
    return 0;
}
