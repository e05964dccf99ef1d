#pragma once
#include <string>
#include <string_view>

// Number text both ways. The game shows and reads numbers with a point as the decimal separator and "," as
// the group separator, whatever the machine's locale.
namespace engine {

// Default float-to-text: the shortest text that reads back as the same float. Fixed notation while the
// decimal exponent is in [-4, max(digits, 7)), scientific otherwise in the to_chars form ("1e-45", "1e+07",
// "3.4028235e+38"). So 250 -> "250", 0.1f -> "0.1", 100000 -> "100000", -0.0f -> "-0".
// NaN -> "NaN", infinities -> "Infinity" / "-Infinity".
std::string FloatToString(float value);
// The same for doubles; fixed notation while the exponent is in [-4, max(digits, 15)).
std::string DoubleToString(double value);

// The "n1" format: one decimal place, rounded half away from zero on the float's exact value, with ","
// between groups of three integer digits: 1234.56f -> "1,234.6", 0.25f -> "0.3". A value that rounds to
// zero has no sign: -0.04f -> "0.0". NaN / infinities as in FloatToString.
std::string FormatN1(float value);

// The game's JSON number convention: the shortest round-trip text, with ".0" appended when it has neither
// a point nor an exponent (0 -> "0.0", 250 -> "250.0", 1e-45f -> "1e-45"). JSON has no NaN or infinity, so
// a non-finite value is written as "0.0" and an error is logged; the output is always valid JSON.
std::string FloatToJson(float value);
std::string DoubleToJson(double value);

// Strict parsing: surrounding ASCII whitespace and a leading '+' or '-' are allowed, the rest must be one
// number ("12.5", "-3", "1e3", ".5", "5."). Rejected: empty text, trailing junk, NaN / infinity text, hex,
// values beyond the float range. A value too small for a float reads as zero of the same sign.
// On failure `out` is left unchanged.
bool TryParseFloat(std::string_view text, float& out);
// Decimal integer with the same whitespace and sign rules; false on junk or when outside int's range.
bool TryParseInt(std::string_view text, int& out);

} // namespace engine
