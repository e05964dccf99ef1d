/*
 * Checks TryFloatToInt, which turns a double into an integer when the value fits the target type
 * and the fraction rule allows it. A table drives the int case through each rule and both range
 * limits, and a second test repeats the limits for other widths and signs. Refused input,
 * including NaN and the infinities, must leave the output untouched.
 */
#include "engine/text/FloatToInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using engine::FractionRule;
using engine::TryFloatToInt;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Case {
    double value;
    FractionRule rule;
    bool accepted;
    long long expected; // when accepted
};

TEST(FloatToInt, IntAcceptsWholeValuesInRangeAndRefusesTheRest) {
    // The fraction rule is applied before the range check. 2147483647.9 cut toward zero is
    // 2147483647 and fits, whereas 2147483647.5 rounded up is 2147483648 and is refused.
    // 4294967296 is 2^32, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {0.0, FractionRule::Refuse, true, 0},
        {-0.0, FractionRule::Refuse, true, 0},
        {250.0, FractionRule::Refuse, true, 250},
        {2147483647.0, FractionRule::Refuse, true, 2147483647},
        {-2147483648.0, FractionRule::Refuse, true, -2147483648LL},
        {2147483648.0, FractionRule::Refuse, false, 0},
        {-2147483649.0, FractionRule::Refuse, false, 0},
        {4294967296.0, FractionRule::Refuse, false, 0},
        {1e20, FractionRule::Refuse, false, 0},
        {-1e20, FractionRule::Refuse, false, 0},
        {inf, FractionRule::Refuse, false, 0},
        {-inf, FractionRule::Refuse, false, 0},
        {nan, FractionRule::Refuse, false, 0},
        {2.5, FractionRule::Refuse, false, 0},
        {2.9, FractionRule::TowardZero, true, 2},
        {-2.9, FractionRule::TowardZero, true, -2},
        {2147483647.9, FractionRule::TowardZero, true, 2147483647},
        {-2147483648.9, FractionRule::TowardZero, true, -2147483648LL},
        {1e20, FractionRule::TowardZero, false, 0},
        {nan, FractionRule::TowardZero, false, 0},
        {2.1, FractionRule::Up, true, 3},
        {-2.9, FractionRule::Up, true, -2},
        {2147483646.5, FractionRule::Up, true, 2147483647},
        {2147483647.5, FractionRule::Up, false, 0},
        {1e30, FractionRule::Up, false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 12345, so finding it afterwards proves nothing was written.
        int out = 12345;
        const bool accepted = TryFloatToInt(c.value, out, c.rule);
        EXPECT_EQ(c.accepted, accepted) << c.value;
        EXPECT_EQ(c.accepted ? c.expected : 12345, out) << c.value << " leaves the output alone when refused";
    }
}

TEST(FloatToInt, BoundsFollowTheTargetType) {
    uint32_t u = 0;
    EXPECT_TRUE(TryFloatToInt(4294967295.0, u));
    EXPECT_EQ(4294967295u, u);
    EXPECT_FALSE(TryFloatToInt(4294967296.0, u));
    EXPECT_FALSE(TryFloatToInt(-1.0, u));
    // The sign alone is no reason to refuse: the truncated value is zero, which an unsigned type
    // can hold. u held 4294967295 before, so the zero below must have been written here.
    EXPECT_TRUE(TryFloatToInt(-0.5, u, FractionRule::TowardZero)) << "-0.5 truncates to zero";
    EXPECT_EQ(0u, u);

    int64_t big = 0;
    EXPECT_TRUE(TryFloatToInt(-9223372036854775808.0, big));
    EXPECT_EQ(std::numeric_limits<int64_t>::min(), big);
    // The largest int64 is not representable as a double and rounds up to 2^63. Comparing with
    // that rounded limit by <= would let this value through.
    EXPECT_FALSE(TryFloatToInt(9223372036854775808.0, big)) << "2^63 is one past the largest int64";
    // Doubles just below 2^63 are 1024 apart, so this one is 2^63 - 1024.
    EXPECT_TRUE(TryFloatToInt(9223372036854774784.0, big)) << "the largest double below 2^63";

    uint8_t small = 0;
    EXPECT_TRUE(TryFloatToInt(255.0, small));
    EXPECT_FALSE(TryFloatToInt(256.0, small));
    short s = 0;
    // The signed range is lopsided: -32768 fits a short, while 32768 is one too many.
    EXPECT_TRUE(TryFloatToInt(-32768.0, s));
    EXPECT_FALSE(TryFloatToInt(32768.0, s));
}

} // namespace
