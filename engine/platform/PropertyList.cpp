// Property-list reading walks the tinyxml2 document once, filling Values in place; writing drives
// the shared printer, whose escaping makes round trips exact.
#include "platform/PropertyList.h"

#include "base/Macros.h"
#include "platform/PlistPrinter.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cocos2d {

namespace {

using tinyxml2::XMLElement;

// tinyxml2 bounds the element depth itself; this keeps our own recursion bounded whatever it does.
constexpr int kMaxDepth = 512;

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    return p;
}

// Integers are read like atoi (leading blanks, a sign, digits, the rest ignored) but saturate
// instead of overflowing.
int parseInteger(const char* text) {
    if (!text) return 0;
    const char* p = skipBlanks(text);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return negative ? INT_MIN : INT_MAX;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// Reals are read without the C locale's help so a decimal comma locale cannot change them.
double parseReal(const char* text) {
    if (!text) return 0.0;
    const char* p = skipBlanks(text);
    if (*p == '+') ++p;
    double value = 0.0;
    const char* end = p + std::strlen(p);
    auto result = std::from_chars(p, end, value);
    if (result.ec == std::errc::result_out_of_range) return std::strtod(p, nullptr);
    if (result.ec != std::errc()) return 0.0;
    return value;
}

class Reader {
public:
    explicit Reader(const std::string& source) : _source(source) {}

    // Fills `out` from a value element; false (with one log line) when the structure is wrong.
    bool readValue(const XMLElement* element, Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        const char* name = element->Name();
        switch (name[0]) {
        case 'd':
            if (std::strcmp(name, "dict") == 0) {
                out = ValueMap();
                return readDict(element, out.asValueMap(), depth + 1);
            }
            if (std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0) return readText(element, out);
            break;
        case 'a':
            if (std::strcmp(name, "array") == 0) {
                out = ValueVector();
                return readArray(element, out.asValueVector(), depth + 1);
            }
            break;
        case 's':
            if (std::strcmp(name, "string") == 0) return readText(element, out);
            break;
        case 'i':
            if (std::strcmp(name, "integer") == 0) {
                out = parseInteger(element->GetText());
                return true;
            }
            break;
        case 'r':
            if (std::strcmp(name, "real") == 0) {
                out = parseReal(element->GetText());
                return true;
            }
            break;
        case 't':
            if (std::strcmp(name, "true") == 0) {
                out = true;
                return true;
            }
            break;
        case 'f':
            if (std::strcmp(name, "false") == 0) {
                out = false;
                return true;
            }
            break;
        default: break;
        }
        return fail("unexpected element <%s>", name);
    }

    bool readDict(const XMLElement* dict, ValueMap& out, int depth) {
        const XMLElement* child = dict->FirstChildElement();
        while (child) {
            if (std::strcmp(child->Name(), "key") != 0) return fail("<%s> where a key was expected", child->Name());
            const char* key = child->GetText();
            const XMLElement* valueElement = child->NextSiblingElement();
            if (!valueElement) return fail("key \"%s\" has no value", key ? key : "");
            // The slot is filled in place: no copy of nested containers.
            if (!readValue(valueElement, out[key ? key : ""], depth)) return false;
            child = valueElement->NextSiblingElement();
        }
        return true;
    }

    bool readArray(const XMLElement* array, ValueVector& out, int depth) {
        // Sized once: growing would move every Value already read.
        size_t count = 0;
        for (const XMLElement* child = array->FirstChildElement(); child; child = child->NextSiblingElement()) ++count;
        out.reserve(count);
        for (const XMLElement* child = array->FirstChildElement(); child; child = child->NextSiblingElement()) {
            out.emplace_back();
            if (!readValue(child, out.back(), depth)) return false;
        }
        return true;
    }

    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char message[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, sizeof(message), format, args);
        va_end(args);
        CCLOG("PropertyList: %s is not a valid property list: %s", _source.c_str(), message);
        return false;
    }

private:
    bool readText(const XMLElement* element, Value& out) {
        // Through a reused buffer: Value copies a std::string, and a fresh temporary per
        // string would cost an allocation more each time.
        const char* text = element->GetText();
        _text.assign(text ? text : "");
        out = _text;
        return true;
    }

    const std::string& _source;
    std::string _text;
};

// The root's first element of the wanted kind, or null (logged).
const XMLElement* topElement(tinyxml2::XMLDocument& doc, const char* data, size_t size, const char* kind,
                             Reader& reader) {
    if (!data || size == 0) {
        reader.fail("empty input");
        return nullptr;
    }
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        reader.fail("%s", doc.ErrorStr());
        return nullptr;
    }
    const XMLElement* root = doc.RootElement();
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root || std::strcmp(root->Name(), kind) != 0) {
        reader.fail("the top element is <%s>, not <%s>", root ? root->Name() : "", kind);
        return nullptr;
    }
    return root;
}

bool hasForm(const Value& value) {
    return value.getType() != Value::Type::NONE && value.getType() != Value::Type::INT_KEY_MAP;
}

void writeValue(PlistPrinter& out, const Value& value);

void writeDict(PlistPrinter& out, const ValueMap& dict) {
    std::vector<const ValueMap::value_type*> entries;
    entries.reserve(dict.size());
    for (const auto& entry : dict)
        if (hasForm(entry.second)) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    out.openDict();
    for (const auto* entry : entries) {
        out.key(entry->first);
        writeValue(out, entry->second);
    }
    out.closeDict();
}

void writeArray(PlistPrinter& out, const ValueVector& array) {
    out.openArray();
    for (const Value& item : array)
        if (hasForm(item)) writeValue(out, item);
    out.closeArray();
}

void writeValue(PlistPrinter& out, const Value& value) {
    switch (value.getType()) {
    case Value::Type::MAP: writeDict(out, value.asValueMap()); break;
    case Value::Type::VECTOR: writeArray(out, value.asValueVector()); break;
    case Value::Type::BYTE:
    case Value::Type::INTEGER: out.integer(value.asInt()); break;
    // The float's own shortest form: read back as a double it rounds to the same float.
    case Value::Type::FLOAT: out.real(value.asFloat()); break;
    case Value::Type::DOUBLE: out.real(value.asDouble()); break;
    case Value::Type::BOOLEAN: out.boolean(value.asBool()); break;
    case Value::Type::STRING: out.string(value.asString()); break;
    default: break;
    }
}

} // namespace

ValueMap PropertyList::readMap(const char* data, size_t size, const std::string& source) {
    tinyxml2::XMLDocument doc;
    Reader reader(source);
    ValueMap result;
    const XMLElement* dict = topElement(doc, data, size, "dict", reader);
    if (dict && !reader.readDict(dict, result, 1)) result.clear();
    return result;
}

ValueVector PropertyList::readVector(const char* data, size_t size, const std::string& source) {
    tinyxml2::XMLDocument doc;
    Reader reader(source);
    ValueVector result;
    const XMLElement* array = topElement(doc, data, size, "array", reader);
    if (array && !reader.readArray(array, result, 1)) result.clear();
    return result;
}

std::string PropertyList::write(const ValueMap& dict) {
    // Lists of one run are often about the same size: start from the last one's, so the text is
    // not copied over and over while it grows.
    static thread_local size_t lastSize = 0;
    std::string text;
    text.reserve(lastSize + lastSize / 8);
    write(dict, text);
    lastSize = text.size();
    return text;
}

void PropertyList::write(const ValueMap& dict, std::string& into) {
    PlistPrinter out;
    out.beginDocument(std::move(into));
    writeDict(out, dict);
    into = out.endDocument();
}

} // namespace cocos2d
