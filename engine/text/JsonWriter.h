#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The text of a JSON string literal, quotes included: '"' and '\' escaped, \b \f \n \r \t in their short
// forms, other control characters as \u00XX. UTF-8 passes through unchanged; a byte that is not part of a
// valid UTF-8 sequence becomes \ufffd so the result is always valid JSON.
std::string EscapeJsonString(std::string_view text);

// Streaming writer for the game's JSON convention: compact (no whitespace), members in the order the
// caller writes them, commas placed automatically. Floats go through FloatToJson (shortest round-trip,
// ".0" when needed). Callers write enumerations as integers.
//
//     JsonWriter w;
//     w.BeginObject().Key("id").Value("A").Key("levelIndex").Value(0).EndObject();
//     w.str() == R"({"id":"A","levelIndex":0})"
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);

    JsonWriter& Value(bool value);
    JsonWriter& Value(int value);
    JsonWriter& Value(int64_t value);
    JsonWriter& Value(float value);
    JsonWriter& Value(double value);
    JsonWriter& Value(std::string_view text);
    JsonWriter& Value(const char* text) { return Value(std::string_view(text)); } // not Value(bool)
    JsonWriter& Null();
    // Already rendered JSON, written as one value.
    JsonWriter& Raw(std::string_view json);

    const std::string& str() const { return out; }
    // Hands over the text and starts over empty.
    std::string Take();

private:
    void BeforeValue();

    std::string out;
    std::vector<bool> containerHasItems; // one entry per open object or array
    bool afterKey = false;
};

} // namespace engine
