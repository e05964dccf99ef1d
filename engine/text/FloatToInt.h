#pragma once
#include <cmath>
#include <concepts>
#include <limits>

// Whole numbers that arrive as floating-point values from outside the program: JSON numbers in data files,
// templates and saves, command-line flags, script lines. A plain static_cast of such a value is undefined
// behaviour when it is out of range (in practice INT_MIN, so a count of 1e20 becomes a negative count);
// every such conversion goes through here and the caller reports a refusal naming the field or flag.
namespace engine {

// What to do with a fractional part.
enum class FractionRule {
    Refuse,     // 2.5 is refused: the field holds a whole number
    TowardZero, // 2.9 -> 2, -2.9 -> -2 (the rule for counts given as floats)
    Up,         // 2.1 -> 3 (the rule for "enough frames to cover S seconds")
};

// `value` as an Int: false, with `out` unchanged, when it is NaN, infinite, outside Int's range once the
// fraction rule is applied, or fractional under FractionRule::Refuse.
template <std::integral Int>
bool TryFloatToInt(double value, Int& out, FractionRule rule = FractionRule::Refuse) {
    if (!std::isfinite(value)) return false;
    double whole = value;
    switch (rule) {
    case FractionRule::Refuse:
        if (std::trunc(value) != value) return false;
        break;
    case FractionRule::TowardZero:
        whole = std::trunc(value);
        break;
    case FractionRule::Up:
        whole = std::ceil(value);
        break;
    }
    // Both bounds are powers of two (or zero), so they are exact as doubles: [min, max + 1).
    constexpr double upper = 2.0 * static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1);
    constexpr double lower = std::numeric_limits<Int>::is_signed ? -upper : 0.0;
    if (!(whole >= lower && whole < upper)) return false;
    out = static_cast<Int>(whole);
    return true;
}

} // namespace engine
