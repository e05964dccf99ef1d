/*
 * Checks the conversions between numbers and text: JSON output for floats and doubles, plain and
 * grouped display text, and the float and int parsers. Most tests are tables of a value and its
 * exact text, and SameFloat compares bits where the sign of zero matters. Parsers must leave the
 * output alone when they refuse, so their loops preset it with a marker value. The JSON writers
 * also log an error for a value JSON cannot hold, which LogCapture counts.
 */
#include "engine/text/NumberText.h"

#include "engine/log/Debug.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using engine::FloatToJson;
using engine::FloatToString;
using engine::FormatN1;
using engine::LogCapture;
using engine::LogLevel;
using engine::TryParseFloat;
using engine::TryParseInt;

constexpr float inf = std::numeric_limits<float>::infinity();

// Same bits, so -0.0 and 0.0 are told apart.
::testing::AssertionResult SameFloat(float expected, float actual) {
    if (std::bit_cast<uint32_t>(expected) == std::bit_cast<uint32_t>(actual))
        return ::testing::AssertionSuccess();
    // FloatToString prints "-0" and "0" differently, so a failure over the sign of zero can be
    // read from the message.
    return ::testing::AssertionFailure() << FloatToString(actual) << " is not " << FloatToString(expected);
}

struct FloatTextCase {
    float value;
    const char* text;
};

TEST(FloatToJson, WritesShortestTextWithPointOrExponent) {
    // A value that would print as bare digits gets ".0", so 250 becomes "250.0". 1e6 stays fixed
    // even though "1e+06" is shorter, and 1e7 switches to an exponent. 16777216 is larger still
    // but stays fixed, because its exponent form, 1.6777216e+07, would be longer.
    const FloatTextCase cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {250.0f, "250.0"},
        {10000.0f, "10000.0"},
        {100000.0f, "100000.0"},
        // Up to 10^7 short-digit values stay in fixed notation, like a purse of a million coins.
        {1e6f, "1000000.0"},
        {2.5e6f, "2500000.0"},
        {9.5e6f, "9500000.0"},
        {9999999.0f, "9999999.0"},
        {0.1f, "0.1"},
        {12.5f, "12.5"},
        {-3.0f, "-3.0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {1e7f, "1e+07"},
        {1e-45f, "1e-45"},
        {1.5e-7f, "1.5e-07"},
        {0.0001f, "0.0001"},
        {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToJson(c.value), c.text) << "for " << c.text;
}

TEST(FloatToJson, ReadsBackAsTheSameFloat) {
    // These include both zeros, the smallest subnormal and normal floats, and the largest float
    // with either sign. 16777217 has no float of its own and is already rounded to 16777216 here.
    const float values[] = {0.0f,       -0.0f,   250.0f,          0.1f,          1e-45f,
                            -1e-45f,    1.5e-7f, 1.17549435e-38f, 3.4028235e38f, -3.4028235e38f,
                            123456.79f, 0.3f,    1.0f / 3.0f,     16777217.0f,   7.038531e-26f};
    for (float value : values) {
        std::string text = FloatToJson(value);
        EXPECT_TRUE(SameFloat(value, std::strtof(text.c_str(), nullptr))) << text;
        // nlohmann parses to double and then narrows to float, so the text has to survive a second
        // rounding as well.
        EXPECT_TRUE(SameFloat(value, nlohmann::json::parse(text).get<float>())) << text;
        float parsed = 0;
        ASSERT_TRUE(TryParseFloat(text, parsed)) << text;
        EXPECT_TRUE(SameFloat(value, parsed)) << text;
    }
}

TEST(FloatToJson, NonFiniteIsWrittenAsZeroWithAnError) {
    for (float value : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
        // A new capture for each value keeps the counts apart, so each of the three must log
        // exactly one error.
        LogCapture log;
        EXPECT_EQ(FloatToJson(value), "0.0");
        EXPECT_EQ(log.Count(LogLevel::Error, "non-finite float written as 0.0"), 1);
    }
}

TEST(FloatToJson, FiniteValuesLogNothing) {
    LogCapture log;
    FloatToJson(1.0f);
    FloatToJson(-0.0f);
    // No line at all may appear, whatever its level. Negative zero is finite and must not be
    // reported either.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DoubleToJson, WritesShortestDoubleText) {
    EXPECT_EQ(engine::DoubleToJson(0.0), "0.0");
    EXPECT_EQ(engine::DoubleToJson(0.1), "0.1");
    EXPECT_EQ(engine::DoubleToJson(1e15), "1e+15");
    // Fifteen digits stay fixed because the exponent form would be longer, whereas 1e15 is shorter
    // with one.
    EXPECT_EQ(engine::DoubleToJson(123456789012345.0), "123456789012345.0");
    EXPECT_EQ(engine::DoubleToJson(5e-324), "5e-324");
    // 0.1f widened to double is about 0.10000000149, not 0.1, so the text needs enough digits to
    // give back exactly that double.
    EXPECT_EQ(std::strtod(engine::DoubleToJson(0.1f).c_str(), nullptr), static_cast<double>(0.1f));
}

TEST(FloatToString, IsShortestRoundTripText) {
    // Unlike the JSON form, whole numbers get no ".0", and NaN and the infinities are written as
    // words. Small values turn to an exponent below 0.0001, so 0.00001 prints as "1e-05".
    const FloatTextCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {250.0f, "250"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {-0.75f, "-0.75"},
        {100000.0f, "100000"},
        {1234567.0f, "1234567"},
        {1e7f, "1e+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {1e-45f, "1e-45"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToString(c.value), c.text) << "for " << c.text;
}

TEST(FormatN1, OneDecimalHalfAwayFromZeroWithGroups) {
    // Rounding works on the exact value of the float, not on its short text: 0.35f lies just below
    // the tie and gives 0.3, while 0.25f is a true tie and gives 0.3 too. A result of zero loses
    // its sign, so -0.04 prints "0.0". Rounding can carry into a new group, as 999.95 does.
    const FloatTextCase cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "0.0"},
        {-0.04f, "0.0"},
        {10.0f, "10.0"},
        {1234.56f, "1,234.6"},
        {-1234.5f, "-1,234.5"},
        {999.0f, "999.0"},
        {1000.0f, "1,000.0"},
        {999.95f, "1,000.0"}, // the float is 999.950012...
        {1234567.0f, "1,234,567.0"},
        {0.25f, "0.3"}, // an exact tie rounds away from zero
        {-0.25f, "-0.3"},
        {2.25f, "2.3"},
        {0.35f, "0.3"}, // the float is 0.3499999940...
        {0.05f, "0.1"}, // the float is 0.0500000007...
        {10.0f, "10.0"},
        {3.4028235e38f, "340,282,346,638,528,859,811,704,183,484,516,925,440.0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatN1(c.value), c.text) << "for " << c.text;
}

// 10^45 lies beyond the largest float, about 3.4 * 10^38. Both strings live at namespace scope so
// that the c_str() pointers in the tables stay valid.
const std::string hugeInteger = "1" + std::string(45, '0');
// This is 10^-61, far below the smallest subnormal float, so it parses as zero.
const std::string tinyFraction = "0." + std::string(60, '0') + "1";

TEST(TryParseFloat, AcceptsPlainNumbers) {
    // A value too small for a float is accepted as zero and keeps its sign, so "-1e-50" gives
    // -0.0. A point needs digits on one side only, and leading zeros do not mean octal.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"12.5", 12.5f},
        {"-3", -3.0f},
        {"1e3", 1000.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"+2", 2.0f},
        {"  7.25\t\n", 7.25f},
        {"0.1", 0.1f},
        {"-0", -0.0f},
        {"1E-2", 0.01f},
        {"3.4028235e38", 3.4028235e38f},
        {"1e-45", 1e-45f},
        {"1e-50", 0.0f},
        {"-1e-50", -0.0f},
        {"00012", 12.0f},
        {tinyFraction.c_str(), 0.0f},
        {"0.0001e-99", 0.0f},
    };
    for (const auto& c : cases) {
        // No row expects 99, so a parse that succeeds without writing fails the comparison.
        float out = 99.0f;
        ASSERT_TRUE(TryParseFloat(c.text, out)) << c.text;
        EXPECT_TRUE(SameFloat(c.value, out)) << c.text;
    }
}

TEST(TryParseFloat, RejectsJunkAndLeavesTheOutputAlone) {
    // Overflow is judged on the final value: "0.001e50" is 10^47 and is refused despite its small
    // mantissa, and "3.5e38" is just past the largest float. The words FloatToString writes for
    // NaN and infinity are not read back, and a comma is not a separator.
    const char* cases[] = {"",        " ",     "12abc",  "1.2.3",    "abc",
                           "1e39",    "-1e39", "3.5e38", "1e99999",  "nan",
                           "NaN",     "inf",   "-inf",   "Infinity", "0x10",
                           "1e",      ".",     "-",      "+",        "+-1",
                           "--1",     "1 2",   "1,5",    "e5",       hugeInteger.c_str(),
                           "0.001e50"};
    for (const char* text : cases) {
        float out = 42.0f;
        EXPECT_FALSE(TryParseFloat(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, 42.0f) << text;
    }
}

TEST(TryParseInt, AcceptsDecimalIntegersInRange) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0}, {"-17", -17}, {"+5", 5}, {" 42 ", 42}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}};
    for (const auto& c : cases) {
        int out = 99;
        ASSERT_TRUE(TryParseInt(c.text, out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST(TryParseInt, RejectsJunkAndOverflow) {
    // 2147483648 and -2147483649 are each one step outside the int range. "1e3" is refused here
    // although TryParseFloat reads it as 1000.
    const char* cases[] = {"",    "  ",  "12abc", "1.5", "2147483648", "-2147483649", "99999999999999",
                           "+-1", "0x1", "1e3",   "-",   "+"};
    for (const char* text : cases) {
        int out = 7;
        EXPECT_FALSE(TryParseInt(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, 7) << text;
    }
}

} // namespace
