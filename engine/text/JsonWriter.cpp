/*
 * Builds compact JSON by appending to one string, while a stack with one flag per open container
 * decides where commas go. Keys and values all pass through BeforeValue before they write, and
 * strings are then escaped byte by byte with their UTF-8 checked. Nesting is not verified: the
 * caller must pair Begin with End and give each key a value.
 */
#include "engine/text/JsonWriter.h"

#include "engine/text/NumberText.h"

#include <utility>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // Leads 0x80 to 0xC1 fall through to 0: they are continuation bytes, or could only start
    // overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read, since a sequence cut off by the end of the
    // text would be read past its end.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        // Where char is signed, bytes from 0x80 up would be negative and land in the control
        // character branch without this cast.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

} // namespace

std::string EscapeJsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendEscaped(out, text);
    return out;
}

// Writes the comma that the next item needs, if any. In {"a":1,"b":2} the key "a" finds the flag
// false and sets it, the value 1 only consumes afterKey, and the key "b" finds the flag true and
// gets the comma. Outside any container nothing is written.
void JsonWriter::BeforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (containerHasItems.empty()) return;
    if (containerHasItems.back()) out += ',';
    containerHasItems.back() = true;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out += '{';
    // Pushed after BeforeValue, so that the comma is decided by the parent's flag and not by the
    // new container's.
    containerHasItems.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out += '}';
    // pop_back on an empty vector is undefined, so a surplus End still writes its bracket but
    // leaves the stack alone.
    if (!containerHasItems.empty()) containerHasItems.pop_back();
    afterKey = false;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out += '[';
    containerHasItems.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out += ']';
    if (!containerHasItems.empty()) containerHasItems.pop_back();
    afterKey = false;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendEscaped(out, name);
    out += ':';
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::Value(bool value) {
    BeforeValue();
    out += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Value(int value) {
    BeforeValue();
    out += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Value(int64_t value) {
    BeforeValue();
    out += std::to_string(value);
    return *this;
}

// Kept apart from the double overload so that 0.1f is written as 0.1, not as the longer digits of
// its widened value. Non-finite input is logged and written as 0.0.
JsonWriter& JsonWriter::Value(float value) {
    BeforeValue();
    out += FloatToJson(value);
    return *this;
}

JsonWriter& JsonWriter::Value(double value) {
    BeforeValue();
    out += DoubleToJson(value);
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view text) {
    BeforeValue();
    AppendEscaped(out, text);
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out += "null";
    return *this;
}

// The text is neither checked nor escaped; it must be exactly one complete JSON value.
JsonWriter& JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    out += json;
    return *this;
}

std::string JsonWriter::Take() {
    containerHasItems.clear();
    afterKey = false;
    // The exchange guarantees that out is empty afterwards, which a plain move does not promise.
    return std::exchange(out, std::string());
}

} // namespace engine
