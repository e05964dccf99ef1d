#include "engine/reflect/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace engine {
namespace {

// Finds the first bracket that opens level kMaxJsonDepth + 1, outside strings. Lines and columns count
// from 1, columns in bytes.
bool FindTooDeep(std::string_view text, size_t& line, size_t& column) {
    int depth = 0;
    bool inString = false, escaped = false;
    line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                column = i - lineStart + 1;
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return false;
}

// The library's messages start with "[json.exception.<kind>.<id>] "; ours name the file instead.
std::string WithoutLibraryPrefix(const char* what) {
    std::string message = what;
    if (message.rfind("[json.exception.", 0) == 0)
        if (const size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    return message;
}

} // namespace

bool ParseJson(std::string_view text, const std::string& source, Json& out, std::string& error) {
    size_t line = 0, column = 0;
    if (FindTooDeep(text, line, column)) {
        error = source + ": not valid JSON (nested deeper than " + std::to_string(kMaxJsonDepth) +
                " levels at line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
        return false;
    }
    try {
        Json parsed = Json::parse(text.begin(), text.end());
        out = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        // Syntax errors, and numbers beyond the double range such as 1e309.
        error = source + ": not valid JSON (" + WithoutLibraryPrefix(e.what()) + ")";
    }
    return false;
}

bool JsonToFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    constexpr double largest = std::numeric_limits<float>::max();
    constexpr double roundsToLargest = 0x1p128 - 0x1p103; // half an ulp above the largest float
    if (!(std::fabs(number) < roundsToLargest)) return false;
    out = static_cast<float>(std::clamp(number, -largest, largest));
    return true;
}

} // namespace engine
