// Value conversions and ValueMap reads: the rules property lists and settings rely on.
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

// Pins down what a Value gives when read as another type than the one it holds. Tables cover the
// plain conversions and the numbers too large for the target type; the remaining tests cover map
// access, containers asked of a scalar, and copying. Throughout, an unsuitable value yields a
// default or the nearest limit instead of an error.
USING_NS_CC;

namespace {

struct Conversion {
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
    std::string asString;
};

TEST(ValueTest, ConversionsTable) {
    // Fractions are cut toward zero, so 2.75 gives 2 and -1.5 gives -1. A float prints 7 decimals,
    // a double 16. Among the strings, "0" and "false" read as false, while "", "abc" and "true"
    // are true although their number is 0.
    const Conversion cases[] = {
        {Value(), 0, 0.0f, false, ""},
        {Value(42), 42, 42.0f, true, "42"},
        {Value(0), 0, 0.0f, false, "0"},
        {Value(2.75f), 2, 2.75f, true, "2.7500000"},
        {Value(-1.5), -1, -1.5f, true, "-1.5000000000000000"},
        {Value(true), 1, 1.0f, true, "true"},
        {Value(false), 0, 0.0f, false, "false"},
        {Value("17"), 17, 17.0f, true, "17"},
        {Value("3.5"), 3, 3.5f, true, "3.5"},
        {Value("0"), 0, 0.0f, false, "0"},
        {Value("false"), 0, 0.0f, false, "false"},
        {Value("true"), 0, 0.0f, true, "true"},
        {Value(""), 0, 0.0f, true, ""},
        {Value("abc"), 0, 0.0f, true, "abc"},
        {Value(ValueMap{{"a", Value(1)}}), 0, 0.0f, false, ""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

// Numbers a file may hold where an integer is expected: far out of range, infinite or NaN.
TEST(ValueTest, OutOfRangeNumbersSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    // Casting a double outside int's range is undefined in C++, so asInt has to clamp first: 1e10
    // becomes INT_MAX, both exact limits pass unchanged, and NaN, which has no nearest limit,
    // becomes 0. The 23 digit string exceeds even 64 bits.
    const struct {
        Value value;
        int asInt;
    } cases[] = {
        {Value(1e10), INT_MAX},
        {Value(-1e10), INT_MIN},
        {Value(2147483647.0), INT_MAX},
        {Value(-2147483648.0), INT_MIN},
        {Value(inf), INT_MAX},
        {Value(-inf), INT_MIN},
        {Value(std::nan("")), 0},
        {Value(3e38f), INT_MAX},
        {Value(std::numeric_limits<float>::quiet_NaN()), 0},
        {Value("99999999999"), INT_MAX},
        {Value("-99999999999"), INT_MIN},
        {Value("99999999999999999999999"), INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(c.value.asInt(), c.asInt);
    }
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38; the result stops
    // there and doesn't turn into infinity.
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(Value(-1e300).asFloat(), -std::numeric_limits<float>::max());
}

TEST(ValueTest, MapIndexInsertsAnEmptyValue) {
    ValueMap map;
    EXPECT_EQ(map["Missing"].asInt(), 0);
    EXPECT_FALSE(map["Other"].asBool());
    EXPECT_EQ(map["Text"].asString(), "");
    EXPECT_EQ(map.size(), 3u);
    // Reading through [] has inserted the key, otherwise at() would throw.
    EXPECT_TRUE(map.at("Missing").isNull());
}

TEST(ValueTest, ContainerViewsOfOtherTypesAreEmpty) {
    const Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());

    Value text("x");
    text.asValueMap()["lost"] = Value(1); // a string is no map: the write goes nowhere
    // Asked a second time, the view must be empty again: the lost write may not linger in a map
    // shared between calls.
    EXPECT_TRUE(text.asValueMap().empty());
    EXPECT_EQ(text.getType(), Value::Type::STRING);

    // An empty entry becomes a map on first use, so nested writes stick.
    ValueMap state;
    state["Player"].asValueMap()["Life"] = Value(6);
    EXPECT_EQ(state["Player"].asValueMap()["Life"].asInt(), 6);
}

TEST(ValueTest, CopiesAreDeepAndSelfAssignmentIsSafe) {
    ValueMap inner{{"k", Value("v")}};
    Value outer(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value(1), Value(2)})}});
    Value copy = outer;
    // Changes a map two levels down in the copy, which a shallow copy would share with outer.
    copy.asValueMap()["inner"].asValueMap()["k"] = Value("changed");
    EXPECT_EQ(outer.asValueMap().at("inner").asValueMap().at("k").asString(), "v");
    EXPECT_NE(copy, outer);

    // Assigning a value its own child must not read freed memory.
    outer = outer.asValueMap()["inner"];
    EXPECT_EQ(outer.asValueMap().at("k").asString(), "v");
    // An assignment that cleared its target before copying would leave an empty map here.
    outer = outer;
    EXPECT_EQ(outer.asValueMap().size(), 1u);
}

} // namespace
