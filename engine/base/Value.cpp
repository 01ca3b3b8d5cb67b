// Value conversions follow the property-list reading rules the game relies on.
#include "base/Value.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <mutex>
#include <set>
#include <sstream>

namespace cocos2d {

namespace {

// A real read from a file may be far outside the int range or not a number at all; converting
// such a value is undefined, so it saturates instead (NaN reads as 0).
int saturatedInt(double v) {
    // NaN fails both comparisons below, so without this test it would reach the cast.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    // Within range the fraction is cut off towards zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int>(v);
}

// Decimal text to int with the same saturation; leading blanks and a sign are accepted.
int saturatedIntFromText(const std::string& text) {
    // Reading stops at the first character that doesn't fit: "12abc" gives 12, "1.9" gives 1 and
    // "abc" gives 0. Text beyond the long long range comes back as that type's limit, which the
    // tests below bring down to the int limit.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A double beyond the float range becomes the largest float of its sign rather than undefined.
float saturatedFloat(double v) {
    // Infinities and NaN exist in float too, so they pass unchanged; only finite values such as
    // 1e39 are pulled in to the largest float.
    if (std::isnan(v) || std::isinf(v)) return static_cast<float>(v);
    if (v > 3.4028234663852886e38) return 3.4028234663852886e38f;
    if (v < -3.4028234663852886e38) return -3.4028234663852886e38f;
    return static_cast<float>(v);
}

} // namespace

const Value Value::Null;

Value::Value() : _type(Type::NONE) { _field.intVal = 0; }
// These constructors first delegate to Value(), because assignment looks at the current type and
// would otherwise act on an unset tag and pointer.
Value::Value(unsigned char v) : Value() { *this = v; }
Value::Value(int v) : Value() { *this = v; }
Value::Value(float v) : Value() { *this = v; }
Value::Value(double v) : Value() { *this = v; }
Value::Value(bool v) : Value() { *this = v; }
Value::Value(const char* v) : Value() { *this = v; }
Value::Value(const std::string& v) : Value() { *this = v; }
Value::Value(const ValueVector& v) : Value() { *this = v; }
Value::Value(ValueVector&& v) : Value() { *this = std::move(v); }
Value::Value(const ValueMap& v) : Value() { *this = v; }
Value::Value(ValueMap&& v) : Value() { *this = std::move(v); }
Value::Value(const ValueMapIntKey& v) : Value() { *this = v; }
Value::Value(ValueMapIntKey&& v) : Value() { *this = std::move(v); }
Value::Value(const Value& other) : Value() { *this = other; }
Value::Value(Value&& other) noexcept : Value() { *this = std::move(other); }
Value::~Value() { clear(); }

// Frees the owned string or container. The tag goes back to NONE so that a later clear, such as
// the destructor's, does not delete the same pointer twice.
void Value::clear() {
    switch (_type) {
    case Type::STRING: delete _field.strVal; break;
    case Type::VECTOR: delete _field.vectorVal; break;
    case Type::MAP: delete _field.mapVal; break;
    case Type::INT_KEY_MAP: delete _field.intKeyMapVal; break;
    default: break;
    }
    _type = Type::NONE;
    _field.doubleVal = 0;
}

void Value::reset(Type type) {
    // A matching type keeps its present content and allocation, so a caller must overwrite the
    // payload itself. On a change of type the old payload is freed and an empty one is created.
    if (_type == type) return;
    clear();
    _type = type;
    switch (type) {
    case Type::STRING: _field.strVal = new std::string(); break;
    case Type::VECTOR: _field.vectorVal = new ValueVector(); break;
    case Type::MAP: _field.mapVal = new ValueMap(); break;
    case Type::INT_KEY_MAP: _field.intKeyMapVal = new ValueMapIntKey(); break;
    default: break;
    }
}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    // Strings and containers go through the typed assignments, which copy the contents, so two
    // Values never own the same pointer.
    switch (other._type) {
    case Type::NONE: clear(); break;
    case Type::STRING: *this = *other._field.strVal; break;
    case Type::VECTOR: *this = *other._field.vectorVal; break;
    case Type::MAP: *this = *other._field.mapVal; break;
    case Type::INT_KEY_MAP: *this = *other._field.intKeyMapVal; break;
    default:
        // Only the plain number and boolean types get here. They own nothing, so copying the union
        // is enough.
        clear();
        _type = other._type;
        _field = other._field;
        break;
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    clear();
    _type = other._type;
    _field = other._field;
    // The pointer now belongs to this value. Leaving the tag on other would make both destructors
    // delete it.
    other._type = Type::NONE;
    other._field.doubleVal = 0;
    return *this;
}

Value& Value::operator=(unsigned char v) { reset(Type::BYTE); _field.byteVal = v; return *this; }
Value& Value::operator=(int v) { reset(Type::INTEGER); _field.intVal = v; return *this; }
Value& Value::operator=(float v) { reset(Type::FLOAT); _field.floatVal = v; return *this; }
Value& Value::operator=(double v) { reset(Type::DOUBLE); _field.doubleVal = v; return *this; }
Value& Value::operator=(bool v) { reset(Type::BOOLEAN); _field.boolVal = v; return *this; }
// A null pointer becomes an empty STRING, not NONE. Without this overload a text literal would
// pick the bool one, since pointer to bool is a built-in conversion and beats building a
// std::string.
Value& Value::operator=(const char* v) { return *this = std::string(v ? v : ""); }
Value& Value::operator=(const std::string& v) { reset(Type::STRING); *_field.strVal = v; return *this; }
Value& Value::operator=(const ValueVector& v) {
    ValueVector copy(v); // v may live inside this value
    reset(Type::VECTOR);
    *_field.vectorVal = std::move(copy);
    return *this;
}
Value& Value::operator=(ValueVector&& v) {
    // Moved out before reset and the assignment, because v may be this value's own vector or one
    // nested in it, which those steps would destroy.
    ValueVector moved(std::move(v));
    reset(Type::VECTOR);
    *_field.vectorVal = std::move(moved);
    return *this;
}
Value& Value::operator=(const ValueMap& v) {
    // As with vectors, v may be nested here. Assigning a child map to its parent would otherwise
    // destroy the child while it is still being read.
    ValueMap copy(v);
    reset(Type::MAP);
    *_field.mapVal = std::move(copy);
    return *this;
}
Value& Value::operator=(ValueMap&& v) {
    ValueMap moved(std::move(v));
    reset(Type::MAP);
    *_field.mapVal = std::move(moved);
    return *this;
}
Value& Value::operator=(const ValueMapIntKey& v) {
    // Copied first for the same reason as the string-keyed map.
    ValueMapIntKey copy(v);
    reset(Type::INT_KEY_MAP);
    *_field.intKeyMapVal = std::move(copy);
    return *this;
}
Value& Value::operator=(ValueMapIntKey&& v) {
    ValueMapIntKey moved(std::move(v));
    reset(Type::INT_KEY_MAP);
    *_field.intKeyMapVal = std::move(moved);
    return *this;
}

bool Value::operator==(const Value& other) const {
    // Nothing is converted: an INTEGER 1 and a DOUBLE 1.0 are different.
    if (_type != other._type) return false;
    switch (_type) {
    case Type::NONE: return true;
    case Type::BYTE: return _field.byteVal == other._field.byteVal;
    case Type::INTEGER: return _field.intVal == other._field.intVal;
    // Floating values compare exactly, so a value holding NaN is not equal even to itself.
    case Type::FLOAT: return _field.floatVal == other._field.floatVal;
    case Type::DOUBLE: return _field.doubleVal == other._field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal == other._field.boolVal;
    case Type::STRING: return *_field.strVal == *other._field.strVal;
    // Containers compare element by element, which comes back to this operator for nested values.
    case Type::VECTOR: return *_field.vectorVal == *other._field.vectorVal;
    case Type::MAP: return *_field.mapVal == *other._field.mapVal;
    case Type::INT_KEY_MAP: return *_field.intKeyMapVal == *other._field.intKeyMapVal;
    }
    return false;
}

// Keeps the low eight bits of the int instead of saturating: 300 gives 44 and -1 gives 255.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt()); }

int Value::asInt() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::FLOAT: return saturatedInt(_field.floatVal);
    case Type::DOUBLE: return saturatedInt(_field.doubleVal);
    case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
    // Only leading digits count, so the text "true" gives 0 here although asBool takes it as true.
    case Type::STRING: return saturatedIntFromText(*_field.strVal);
    default: return 0;
    }
}

float Value::asFloat() const {
    switch (_type) {
    case Type::FLOAT: return _field.floatVal;
    // Parsed straight to float, past saturatedFloat: the text "1e39" gives infinity, while a
    // DOUBLE of 1e39 gives the largest float.
    case Type::STRING: return std::strtof(_field.strVal->c_str(), nullptr);
    // An int is exact in a double, so going through asDouble rounds only once.
    default: return saturatedFloat(asDouble());
    }
}

double Value::asDouble() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::FLOAT: return _field.floatVal;
    case Type::DOUBLE: return _field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
    // Text that doesn't begin with a number gives 0.0, and trailing text is ignored.
    case Type::STRING: return std::strtod(_field.strVal->c_str(), nullptr);
    default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
    case Type::BYTE: return _field.byteVal != 0;
    case Type::INTEGER: return _field.intVal != 0;
    case Type::FLOAT: return _field.floatVal != 0.0f;
    case Type::DOUBLE: return _field.doubleVal != 0.0;
    case Type::BOOLEAN: return _field.boolVal;
    // Any text except these two exact spellings is true, so "False" and "0.0" are true as well.
    case Type::STRING: return !(*_field.strVal == "0" || *_field.strVal == "false");
    default: return false;
    }
}

std::string Value::asString() const {
    // Texts and whole numbers, most of what maps and saves hold, need no stream (nor its locale).
    switch (_type) {
    case Type::STRING: return *_field.strVal;
    case Type::NONE: return std::string();
    case Type::BYTE: return std::to_string(static_cast<int>(_field.byteVal));
    case Type::INTEGER: return std::to_string(_field.intVal);
    case Type::BOOLEAN: return _field.boolVal ? "true" : "false";
    default: break;
    }
    std::ostringstream out;
    switch (_type) {
    // The number of decimals is fixed, so 1.5 is written as 1.5000000; the double case below
    // writes sixteen.
    case Type::FLOAT: out << std::fixed << std::setprecision(7) << _field.floatVal; break;
    case Type::DOUBLE: out << std::fixed << std::setprecision(16) << _field.doubleVal; break;
    // Containers have no text form here and give an empty string; getDescription is the one that
    // spells them out.
    default: break;
    }
    return out.str();
}

namespace {
// Gives callers that ask for the wrong container type something to write to. Each call empties it
// and gives back the same object per thread and type, so writes are lost and an earlier reference
// sees its content vanish.
template <class C> C& scratch() {
    static thread_local C empty;
    empty.clear();
    return empty;
}
// The read-only accessors can share one object between threads, because nobody can change it.
template <class C> const C& emptyOf() {
    static const C empty;
    return empty;
}
} // namespace

ValueVector& Value::asValueVector() {
    // An unset value turns into a vector, so a new Value can be filled in place. Any other type is
    // left as it is, and what the caller adds then goes to the scratch vector.
    if (_type == Type::NONE) reset(Type::VECTOR);
    return _type == Type::VECTOR ? *_field.vectorVal : scratch<ValueVector>();
}
// A const value can't change its type, so NONE gives the shared empty vector too.
const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR ? *_field.vectorVal : emptyOf<ValueVector>();
}
ValueMap& Value::asValueMap() {
    // Only NONE is converted; asking an INTEGER for its map leaves the number intact.
    if (_type == Type::NONE) reset(Type::MAP);
    return _type == Type::MAP ? *_field.mapVal : scratch<ValueMap>();
}
const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_field.mapVal : emptyOf<ValueMap>(); }
ValueMapIntKey& Value::asIntKeyMap() {
    if (_type == Type::NONE) reset(Type::INT_KEY_MAP);
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : scratch<ValueMapIntKey>();
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : emptyOf<ValueMapIntKey>();
}

std::string Value::getDescription() const {
    switch (_type) {
    case Type::NONE: return "null";
    case Type::STRING: return "\"" + *_field.strVal + "\"";
    case Type::VECTOR: {
        std::string out = "[";
        // Every element is followed by a comma, the last one too: a vector of 1 and "a" reads
        // [1,"a",]. Nested containers are written by the same call.
        for (const Value& v : *_field.vectorVal) out += v.getDescription() + ",";
        return out + "]";
    }
    case Type::MAP: {
        std::string out = "{";
        for (const auto& entry : *_field.mapVal) out += entry.first + ":" + entry.second.getDescription() + ",";
        return out + "}";
    }
    case Type::INT_KEY_MAP: {
        std::string out = "{";
        for (const auto& entry : *_field.intKeyMapVal)
            out += std::to_string(entry.first) + ":" + entry.second.getDescription() + ",";
        return out + "}";
    }
    // Numbers and booleans read as in asString, without quotes, which sets the number 1 apart from
    // the text "1".
    default: return asString();
    }
}

namespace {

// One line per file and key, however often a damaged value is read.
void reportClamped(const std::string& file, const std::string& key, const std::string& read, const std::string& used,
                   const std::string& range) {
    // Both statics live as long as the program and are shared by all threads, hence the lock
    // around the insert and the log.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(mutex);
    // insert reports true only for a new pair. The line break between the parts keeps file "ab"
    // with key "c" apart from file "a" with key "bc".
    if (reported.insert(file + '\n' + key).second)
        CCLOG("%s: \"%s\" of %s is out of range; %s is used (the game takes %s)", file.c_str(), key.c_str(),
              read.c_str(), used.c_str(), range.c_str());
}

} // namespace

int clampedInt(const Value& value, int lo, int hi, const std::string& file, const std::string& key) {
    const int read = value.asInt();
    // Both limits are allowed values and lo must not exceed hi. With limits 0 and 255, 300 gives
    // 255 and is reported, while 255 passes silently.
    const int used = read < lo ? lo : read > hi ? hi : read;
    if (used != read)
        reportClamped(file, key, std::to_string(read), std::to_string(used),
                      std::to_string(lo) + " to " + std::to_string(hi));
    return used;
}

float clampedFloat(const Value& value, float lo, float hi, const std::string& file, const std::string& key) {
    const float read = value.asFloat();
    // NaN is tested by name because it fails both comparisons and would otherwise be returned; it
    // becomes lo.
    const float used = std::isnan(read) || read < lo ? lo : read > hi ? hi : read;
    // Also true when NaN was read, since NaN differs from everything, so that case is reported as
    // well.
    if (used != read) {
        auto text = [](double v) {
            std::ostringstream out;
            out << v;
            return out.str();
        };
        // The value is read again as a double so that the message shows what was stored: 1e39
        // appears as 1e+39, not as the largest float.
        reportClamped(file, key, text(value.asDouble()), text(used), text(lo) + " to " + text(hi));
    }
    return used;
}

} // namespace cocos2d
