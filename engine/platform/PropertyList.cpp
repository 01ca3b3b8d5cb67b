// Property-list reading: the plain form straight into Values, anything else through a tinyxml2
// document walked once, filling Values in place. Writing drives the shared printer, whose escaping
// makes round trips exact.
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
#include <string_view>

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

// What may stand before the top element, one rule for both readers: XML's prolog, narrowed to
// what tinyxml2 reads as XML means it. In order: a byte-order mark, the XML declaration (only as the
// very first thing: "<?xml" and a blank), processing instructions, then comments and at most one
// document type, with blanks anywhere after the declaration. tinyxml2 takes every "<?" for a
// declaration and refuses one after a comment or the document type, so processing instructions
// come before those; it ends a document type at its first '>', so one with declarations of its own
// ("[...]") cannot be read and is refused; it ends the document at a NUL byte, and so does this.
// Gives where the top element's '<' stands (or the end), or null with `why` saying what is wrong.
const char* topElementStart(const char* p, const char* end, const char*& why) {
    if (const void* nul = std::memchr(p, '\0', static_cast<size_t>(end - p)))
        end = static_cast<const char*>(nul);
    auto startsWith = [&](const char* at, std::string_view text) {
        return static_cast<size_t>(end - at) >= text.size() && std::memcmp(at, text.data(), text.size()) == 0;
    };
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Just past `terminator`, or null when it never comes.
    auto past = [&](const char* at, std::string_view terminator) -> const char* {
        const std::string_view rest(at, static_cast<size_t>(end - at));
        const size_t found = rest.find(terminator);
        return found == std::string_view::npos ? nullptr : at + found + terminator.size();
    };
    auto refuse = [&](const char* reason) -> const char* {
        why = reason;
        return nullptr;
    };
    if (startsWith(p, "\xEF\xBB\xBF")) p += 3;
    const char* const first = p;
    bool afterComment = false; // or after the document type
    bool doctypeSeen = false;
    for (;;) {
        while (p < end && isBlank(*p)) ++p;
        if (p == end) return p;
        if (startsWith(p, "<?")) {
            // The target: an XML name, then a blank or the end of the instruction.
            const char* name = p + 2;
            const char* q = name;
            auto nameChar = [](unsigned char c, bool start) {
                const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
                return letter || c >= 0x80 || (!start && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
            };
            while (q < end && nameChar(static_cast<unsigned char>(*q), q == name)) ++q;
            if (q == name || !(q < end && (isBlank(*q) || startsWith(q, "?>"))))
                return refuse("a processing instruction without a proper target");
            // "xml" in any case is the declaration's, reserved.
            const bool xml = q - name == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
                             (name[2] | 0x20) == 'l';
            if (xml && (p != first || std::memcmp(name, "xml", 3) != 0 || !isBlank(*q)))
                return refuse(p != first ? "the XML declaration does not open the document"
                                         : "a malformed XML declaration");
            if (afterComment) return refuse("a processing instruction after a comment or the document type");
            p = past(q, "?>");
            if (!p) return refuse("an unclosed processing instruction");
        } else if (startsWith(p, "<!--")) {
            p = past(p + 4, "-->");
            if (!p) return refuse("an unclosed comment");
            afterComment = true;
        } else if (startsWith(p, "<!DOCTYPE") && p + 9 < end && isBlank(p[9])) {
            if (doctypeSeen) return refuse("a second document type");
            const char* close = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
            if (!close) return refuse("an unclosed document type");
            if (std::memchr(p, '[', static_cast<size_t>(close - p)))
                return refuse("a document type with declarations of its own");
            p = close + 1;
            afterComment = doctypeSeen = true;
        } else if (*p == '<' && p + 1 < end && p[1] != '!' && p[1] != '/') {
            return p;
        } else {
            return refuse(*p == '<' ? "markup other than an element before the top element"
                                    : "text before the top element");
        }
    }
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

// The plain form our content tools and our writer produce, read straight into Values with no
// document tree in between: a map change reads its map this way. It accepts only that form (any
// prolog topElementStart takes, <plist> or <plist version="1.0">, value elements with no attributes
// and nothing but blanks between them, texts with the five named entities and ASCII character
// references) and gives up on anything else, even what is valid XML: comments or CDATA inside,
// carriage returns or other entities in a text, spaces inside a tag, NUL bytes, deep nesting. The
// caller then reads the same bytes through tinyxml2, which also gives every error its usual log
// line, so both readers agree on all the input the plain one takes.
class PlainReader {
public:
    PlainReader(const char* data, size_t size) : _p(data), _end(data + size) {}

    // The top-level `kind` ("dict" or "array") into `out`; false when the input is not plain.
    bool readDocument(const char* kind, Value& out) {
        // tinyxml2 ends the document at a NUL byte wherever it stands.
        if (std::memchr(_p, '\0', static_cast<size_t>(_end - _p))) return false;
        const char* why = nullptr;
        _p = topElementStart(_p, _end, why);
        if (!_p || !literal("<plist") || !(literal(">") || literal(" version=\"1.0\">"))) return false;
        skipBlanks();
        std::string_view name;
        bool empty = false;
        if (!openTag(name, empty) || name != kind || !readBody(name, empty, out, 2)) return false;
        skipBlanks();
        if (!literal("</plist>")) return false;
        skipBlanks();
        return _p == _end;
    }

private:
    static constexpr int kMaxPlainDepth = 64; // well inside tinyxml2's own limit

    // tinyxml2's blanks between elements.
    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

    void skipBlanks() {
        while (_p < _end && blank(*_p)) ++_p;
    }

    bool literal(std::string_view text) {
        if (static_cast<size_t>(_end - _p) < text.size() || std::memcmp(_p, text.data(), text.size()) != 0)
            return false;
        _p += text.size();
        return true;
    }

    // "<name>" or "<name/>", the name in lower-case letters only.
    bool openTag(std::string_view& name, bool& empty) {
        if (_p >= _end || *_p != '<') return false;
        const char* start = ++_p;
        while (_p < _end && *_p >= 'a' && *_p <= 'z') ++_p;
        name = std::string_view(start, static_cast<size_t>(_p - start));
        if (name.empty()) return false;
        empty = literal("/>");
        return empty || literal(">");
    }

    // A whole "</name>" or nothing read: a tag broken part way ("</array<true/>") is not taken as
    // closed, and what follows it is not read as the next element either.
    bool closeTag(std::string_view name) {
        const char* const start = _p;
        if (literal("</") && literal(name) && literal(">")) return true;
        _p = start;
        return false;
    }

    // The text up to the element's closing tag, as tinyxml2's GetText gives it: nothing when it
    // is all blanks, else every character with its entities replaced.
    bool readText(std::string_view name, bool empty, std::string& text) {
        text.clear();
        if (empty) return true;
        const char* start = _p;
        const char* close = static_cast<const char*>(std::memchr(_p, '<', static_cast<size_t>(_end - _p)));
        if (!close) return false;
        _p = close;
        if (!closeTag(name)) return false;
        bool allBlank = true;
        for (const char* c = start; c < close; ++c) {
            if (*c == '\r' || *c == '\0') return false;
            allBlank = allBlank && blank(*c);
        }
        if (allBlank) return true;
        const char* amp = static_cast<const char*>(std::memchr(start, '&', static_cast<size_t>(close - start)));
        if (!amp) {
            text.assign(start, close);
            return true;
        }
        text.assign(start, amp);
        for (const char* c = amp; c < close;) {
            if (*c != '&') {
                text += *c++;
                continue;
            }
            const char* semi = static_cast<const char*>(std::memchr(c, ';', static_cast<size_t>(close - c)));
            if (!semi) return false;
            const std::string_view entity(c + 1, static_cast<size_t>(semi - c - 1));
            char decoded = 0;
            if (entity == "amp") decoded = '&';
            else if (entity == "lt") decoded = '<';
            else if (entity == "gt") decoded = '>';
            else if (entity == "quot") decoded = '"';
            else if (entity == "apos") decoded = '\'';
            else if (!characterReference(entity, decoded)) return false;
            text += decoded;
            c = semi + 1;
        }
        return true;
    }

    // "#65" or "#x41", an ASCII character other than NUL.
    static bool characterReference(std::string_view entity, char& decoded) {
        if (entity.size() < 2 || entity[0] != '#') return false;
        const bool hex = entity[1] == 'x';
        const std::string_view digits = entity.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 3) return false;
        unsigned value = 0;
        for (char d : digits) {
            unsigned digit;
            if (d >= '0' && d <= '9') digit = unsigned(d - '0');
            else if (hex && d >= 'a' && d <= 'f') digit = unsigned(d - 'a' + 10);
            else if (hex && d >= 'A' && d <= 'F') digit = unsigned(d - 'A' + 10);
            else return false;
            value = value * (hex ? 16 : 10) + digit;
        }
        if (value == 0 || value >= 0x80) return false;
        decoded = static_cast<char>(value);
        return true;
    }

    // The element whose open tag was just read.
    bool readBody(std::string_view name, bool empty, Value& out, int depth) {
        if (depth > kMaxPlainDepth) return false;
        if (name == "dict") {
            out = ValueMap();
            return empty || readDict(out.asValueMap(), depth);
        }
        if (name == "array") {
            out = ValueVector();
            return empty || readArray(out.asValueVector(), depth);
        }
        if (name == "string" || name == "data" || name == "date") {
            if (!readText(name, empty, _text)) return false;
            out = _text;
            return true;
        }
        if (name == "integer" || name == "real") {
            if (!readText(name, empty, _text)) return false;
            if (name == "integer")
                out = parseInteger(_text.c_str());
            else
                out = parseReal(_text.c_str());
            return true;
        }
        if (name == "true" || name == "false") {
            if (!empty && !closeTag(name)) return false;
            out = name == "true";
            return true;
        }
        return false;
    }

    bool readDict(ValueMap& out, int depth) {
        for (;;) {
            skipBlanks();
            if (closeTag("dict")) return true;
            std::string_view name;
            bool empty = false;
            if (!openTag(name, empty) || name != "key" || !readText(name, empty, _key)) return false;
            skipBlanks();
            if (!openTag(name, empty) || !readBody(name, empty, out[_key], depth + 1)) return false;
        }
    }

    bool readArray(ValueVector& out, int depth) {
        for (;;) {
            skipBlanks();
            if (closeTag("array")) return true;
            std::string_view name;
            bool empty = false;
            out.emplace_back();
            if (!openTag(name, empty) || !readBody(name, empty, out.back(), depth + 1)) return false;
        }
    }

    const char* _p;
    const char* const _end;
    std::string _text;
    std::string _key;
};

// The root's first element of the wanted kind, or null (logged).
const XMLElement* topElement(tinyxml2::XMLDocument& doc, const char* data, size_t size, const char* kind,
                             Reader& reader) {
    if (!data || size == 0) {
        reader.fail("empty input");
        return nullptr;
    }
    const char* why = nullptr;
    if (!topElementStart(data, data + size, why)) {
        reader.fail("%s", why);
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

bool PropertyList::readPlainMap(const char* data, size_t size, ValueMap& out) {
    Value plain;
    if (!data || size == 0 || !PlainReader(data, size).readDocument("dict", plain)) return false;
    out = std::move(plain.asValueMap());
    return true;
}

bool PropertyList::readPlainVector(const char* data, size_t size, ValueVector& out) {
    Value plain;
    if (!data || size == 0 || !PlainReader(data, size).readDocument("array", plain)) return false;
    out = std::move(plain.asValueVector());
    return true;
}

ValueMap PropertyList::readMap(const char* data, size_t size, const std::string& source) {
    ValueMap result;
    if (readPlainMap(data, size, result)) return result;
    return readMapWithDocument(data, size, source);
}

ValueVector PropertyList::readVector(const char* data, size_t size, const std::string& source) {
    ValueVector result;
    if (readPlainVector(data, size, result)) return result;
    return readVectorWithDocument(data, size, source);
}

ValueMap PropertyList::readMapWithDocument(const char* data, size_t size, const std::string& source) {
    tinyxml2::XMLDocument doc;
    Reader reader(source);
    ValueMap result;
    const XMLElement* dict = topElement(doc, data, size, "dict", reader);
    if (dict && !reader.readDict(dict, result, 1)) result.clear();
    return result;
}

ValueVector PropertyList::readVectorWithDocument(const char* data, size_t size, const std::string& source) {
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
