#include "engine/text/NumberText.h"

#include "engine/log/Debug.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

// Significant digits shown in fixed notation at least, as the platform's default conversion does.
constexpr int floatFixedDigits = 7;
constexpr int doubleFixedDigits = 15;

const char* NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

bool ReadsBack(const char* begin, const char* end, float value) {
    float parsed = 0;
    std::from_chars(begin, end, parsed);
    return parsed == value;
}

bool ReadsBackThroughDouble(const char* begin, const char* end, float value) {
    double wide = 0;
    std::from_chars(begin, end, wide);
    return static_cast<float>(wide) == value;
}

// Lays out the shortest round-trip digits of a finite value in fixed or scientific notation.
template <class T>
std::string ShortestText(T value, int fixedDigits) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if constexpr (std::is_same_v<T, float>) {
        // Many readers (nlohmann among them) parse into a double and then narrow. For a few floats the
        // shortest text lies so close to a rounding midpoint that this double rounding picks the neighbour
        // (7.038531e-26 is one); such a float gets more digits until both ways of reading agree.
        if (!ReadsBackThroughDouble(buffer, result.ptr, value)) {
            std::string_view shortest(buffer, static_cast<size_t>(result.ptr - buffer));
            size_t point = shortest.find('.');
            int precision =
                point == std::string_view::npos ? 1 : static_cast<int>(shortest.find('e') - point);
            // Nine significant digits always read back both ways.
            for (; precision <= 8; ++precision) {
                result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                       precision);
                if (ReadsBackThroughDouble(buffer, result.ptr, value) && ReadsBack(buffer, result.ptr, value))
                    break;
            }
        }
    }
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

    // text is "[-]d[.ddd]e(+|-)XX"
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t ePos = text.find('e');
    std::string_view mantissa = text.substr(0, ePos);
    int exponent = 0;
    std::from_chars(text.data() + ePos + 2, text.data() + text.size(), exponent);
    if (text[ePos + 1] == '-') exponent = -exponent;

    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    int count = static_cast<int>(digits.size());

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= std::max(count, fixedDigits)) {
        out.append(mantissa);
        out += exponent < 0 ? "e-" : "e+";
        int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= count - 1) {
        out += digits;
        out.append(static_cast<size_t>(exponent - count + 1), '0');
    } else if (exponent >= 0) {
        out.append(digits, 0, static_cast<size_t>(exponent + 1));
        out += '.';
        out.append(digits, static_cast<size_t>(exponent + 1));
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

template <class T>
std::string JsonNumber(T value, int fixedDigits) {
    if (!std::isfinite(value)) {
        Debug::LogError("non-finite float written as 0.0");
        return "0.0";
    }
    std::string text = ShortestText(value, fixedDigits);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// For text that from_chars found out of range: true when the value is at least 1 in magnitude (overflow),
// false when it is below (underflow). Only the position of the first significant digit matters.
bool IsLargeMagnitude(std::string_view number) {
    bool seenPoint = false, seenNonZero = false;
    long long integerDigits = 0, leadingFractionZeros = 0;
    size_t i = 0;
    for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
        char c = number[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!seenNonZero) {
            if (c != '0') {
                seenNonZero = true;
                if (!seenPoint) ++integerDigits;
            } else if (seenPoint) {
                ++leadingFractionZeros;
            }
        } else if (!seenPoint) {
            ++integerDigits;
        }
    }
    // Decimal exponent of the first non-zero digit.
    long long order = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        for (; i < number.size() && IsDigit(number[i]); ++i)
            exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 1LL << 40);
        if (negative) exponent = -exponent;
    }
    return order + exponent >= 0;
}

} // namespace

std::string FloatToString(float value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    return ShortestText(value, floatFixedDigits);
}

std::string DoubleToString(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    return ShortestText(value, doubleFixedDigits);
}

std::string FormatN1(float value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // A float times ten is exact in a double (24 + 4 bits), and round() rounds halves away from zero.
    double tenths = std::round(std::fabs(static_cast<double>(value)) * 10.0);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, tenths, std::chars_format::fixed, 0);
    std::string digits(buffer, result.ptr);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');

    std::string integer = digits.substr(0, digits.size() - 1);
    std::string out = value < 0 && tenths != 0 ? "-" : "";
    for (size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) out += ',';
        out += integer[i];
    }
    out += '.';
    out += digits.back();
    return out;
}

std::string FloatToJson(float value) {
    return JsonNumber(value, floatFixedDigits);
}
std::string DoubleToJson(double value) {
    return JsonNumber(value, doubleFixedDigits);
}

bool TryParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars also reads "inf" and "nan"; the game only takes digits.
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return false;

    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return false;
    if (error == std::errc::result_out_of_range) {
        if (IsLargeMagnitude(text)) return false;
        value = 0.0f;
    } else if (error != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

bool TryParseInt(std::string_view text, int& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

} // namespace engine
