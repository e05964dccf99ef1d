/*
 * Checks the streaming JSON writer and the string escaper, mostly by exact text and then by
 * handing the result to nlohmann::json as an independent reader. Calls are chained in document
 * order, with Key before each value inside an object, and the writer places the commas itself. The
 * escaper tests feed in control characters, malformed UTF-8 and valid multi-byte text, and the
 * last one sends the same text through both Key and Value.
 */
#include "engine/text/JsonWriter.h"

#include "engine/log/Debug.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using engine::EscapeJsonString;
using engine::JsonWriter;

TEST(JsonWriter, NestedContainersGetCommasOnlyBetweenItems) {
    JsonWriter w;
    w.BeginArray();
    for (int stage = 0; stage < 2; ++stage) {
        w.BeginObject().Key("unlockedBuffs").BeginArray();
        for (const char* id : {"A", "B"})
            w.BeginObject().Key("id").Value(id).Key("levelIndex").Value(stage).EndObject();
        // After the inner array closes, the next key needs a comma again, so the writer has to
        // return to the state of the enclosing object.
        w.EndArray().Key("currentCoin").Value(stage == 0 ? 0.0f : 250.0f).EndObject();
    }
    w.EndArray();
    EXPECT_EQ(
        w.str(),
        R"([{"unlockedBuffs":[{"id":"A","levelIndex":0},{"id":"B","levelIndex":0}],"currentCoin":0.0},)"
        R"({"unlockedBuffs":[{"id":"A","levelIndex":1},{"id":"B","levelIndex":1}],"currentCoin":250.0}])");
    EXPECT_TRUE(nlohmann::json::accept(w.str()));
}

TEST(JsonWriter, EmptyContainersAndEveryValueKind) {
    JsonWriter w;
    w.BeginObject()
        .Key("empty")
        .BeginObject()
        .EndObject()
        .Key("list")
        .BeginArray()
        .EndArray()
        .Key("nested")
        .BeginArray()
        .BeginArray()
        .EndArray()
        .BeginArray()
        .Value(1)
        .EndArray()
        .EndArray()
        .Key("yes")
        .Value(true)
        .Key("no")
        .Value(false)
        .Key("int")
        .Value(-42)
        .Key("big")
        .Value(std::numeric_limits<int64_t>::min())
        .Key("float")
        .Value(0.1f)
        .Key("double")
        .Value(0.1)
        .Key("whole")
        .Value(10000.0)
        .Key("nothing")
        .Null()
        .Key("blank")
        .Value("")
        .Key("raw")
        .Raw(R"({"x":[1,2]})")
        .Key("after")
        .Value(std::string("s"))
        .EndObject();
    // Both 0.1f and 0.1 print as 0.1, so a float is not widened first, which would give
    // 0.10000000149011612. Raw text goes in verbatim, and the key after it still gets its comma.
    EXPECT_EQ(w.str(),
              R"({"empty":{},"list":[],"nested":[[],[1]],"yes":true,"no":false,"int":-42,)"
              R"("big":-9223372036854775808,"float":0.1,"double":0.1,"whole":10000.0,"nothing":null,)"
              R"("blank":"","raw":{"x":[1,2]},"after":"s"})");
    auto parsed = nlohmann::json::parse(w.str());
    EXPECT_TRUE(parsed["nothing"].is_null());
    // In C++ a string literal converts to bool more readily than to std::string, so this catches a
    // blank written as true or false.
    EXPECT_TRUE(parsed["blank"].is_string());
}

TEST(JsonWriter, TakeHandsOverTheTextAndStartsOver) {
    JsonWriter w;
    w.BeginArray().Value(1).EndArray();
    EXPECT_EQ(w.Take(), "[1]");
    EXPECT_EQ(w.str(), "");
    // The second array must start without a leading comma, so Take has to reset the nesting state
    // along with the text.
    w.BeginArray().Value(2).EndArray();
    EXPECT_EQ(w.Take(), "[2]");
}

TEST(JsonWriter, NonFiniteFloatStaysValidJson) {
    engine::LogCapture log;
    JsonWriter w;
    w.BeginArray()
        .Value(std::numeric_limits<float>::quiet_NaN())
        .Value(std::numeric_limits<double>::infinity())
        .EndArray();
    EXPECT_EQ(w.str(), "[0.0,0.0]");
    // One error is logged for each replaced value, the float and the double.
    EXPECT_EQ(log.CountErrors(), 2);
}

TEST(EscapeJsonString, EscapesQuotesBackslashesAndControlCharacters) {
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", R"("plain")"},
        {"", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\path", R"("C:\\path")"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        {"/", R"("/")"},
        {"héllo ✓ 😀", "\"héllo ✓ 😀\""},
        {"bad\xff byte", R"("bad\ufffd byte")"},
        {"cut \xe2\x9c", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeJsonString(c.text), c.json) << c.json;
        EXPECT_TRUE(nlohmann::json::accept(EscapeJsonString(c.text))) << c.json;
    }
}

TEST(EscapeJsonString, ValidTextReadsBackUnchanged) {
    std::string all;
    // This covers ASCII from 1 to 127; NUL has its own row above. The three characters added next
    // take two, three and four bytes in UTF-8.
    for (int c = 1; c < 0x80; ++c) all += static_cast<char>(c);
    all += "ü€𝄞";
    EXPECT_EQ(nlohmann::json::parse(EscapeJsonString(all)).get<std::string>(), all);

    JsonWriter w;
    // Using the text as the key as well shows that Key escapes the same way as Value.
    w.BeginObject().Key(all).Value(all).EndObject();
    auto parsed = nlohmann::json::parse(w.str());
    EXPECT_EQ(parsed[all].get<std::string>(), all);
}

} // namespace
