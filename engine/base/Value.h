// A tagged value for property lists, settings and saved state: numbers, text, lists and maps.
#pragma once

#include "base/Macros.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class Value;
typedef std::vector<Value> ValueVector;
// operator[] inserts an empty value, which reads as 0, 0.0, false and "".
typedef std::unordered_map<std::string, Value> ValueMap;
typedef std::unordered_map<int, Value> ValueMapIntKey;

class Value {
public:
    enum class Type { NONE, BYTE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Value Null;

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(ValueVector&& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(ValueMap&& v);
    Value& operator=(const ValueMapIntKey& v);
    Value& operator=(ValueMapIntKey&& v);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    unsigned char asByte() const;
    // Reals and decimal texts outside the int range saturate to INT_MIN or INT_MAX; NaN reads as 0.
    int asInt() const;
    // Reals beyond the float range saturate to the largest float of their sign.
    float asFloat() const;
    double asDouble() const;
    // Strings are true unless they are "0" or "false".
    bool asBool() const;
    std::string asString() const;

    // Container views. A null value becomes an empty container of that kind so writes stick;
    // any other non-container reads as an empty container (writes to it are discarded).
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return _type == Type::NONE; }
    Type getType() const { return _type; }
    // A readable dump for logs and test failures.
    std::string getDescription() const;

private:
    void clear();
    void reset(Type type);

    union {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    } _field;
    Type _type;
};

// A count, level, size or index read from a file, clamped to what the game can use, [lo, hi].
// A value outside is logged with the file and key it came from, once per file and key.
int clampedInt(const Value& value, int lo, int hi, const std::string& file, const std::string& key);
// The same for a real level such as a volume; NaN reads as lo.
float clampedFloat(const Value& value, float lo, float hi, const std::string& file, const std::string& key);

} // namespace cocos2d
