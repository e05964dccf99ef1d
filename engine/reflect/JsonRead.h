#pragma once
#include <string>
#include <string_view>

#include "engine/reflect/Json.h"

// The one way outside JSON text (data, templates, scenes, clips, meshes, materials, saves) is read.
namespace engine {

// Deeper nesting is refused before the library sees it: the library copies and compares trees
// recursively, so a deep enough text would overflow the stack. Our deepest content is a dozen levels.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text`, read from `source` (a file path, or a name such as a preference key). On failure returns
// false, leaves `out` alone and sets `error` to "source: not valid JSON (...)", naming the line and column
// where the reader can tell, e.g. "nested deeper than 128 levels at line 3, column 9" or "number out of
// range: 1e309". Never throws.
bool ParseJson(std::string_view text, const std::string& source, Json& out, std::string& error);

// A JSON number as a float: false, with `out` unchanged, when `value` is not a number or lies beyond the
// float range (1e300). What rounds to the largest float (3.4028235e+38, as written for it) reads as that.
bool JsonToFloat(const Json& value, float& out);

} // namespace engine
