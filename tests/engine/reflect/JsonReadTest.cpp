/*
 * Checks ParseJson, which turns text into an ordered Json value or returns false with a message
 * that starts with the source name. The tests cover the nesting limit, brackets inside strings,
 * errors raised by the JSON library and the order of members.
 */
#include "engine/reflect/JsonRead.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Json;
using engine::kMaxJsonDepth;
using engine::ParseJson;

std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST(JsonRead, NestingUpToTheLimitReadsAndDeeperIsRefusedWithItsPlace) {
    Json out;
    std::string error;
    EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth), "a.json", out, error)) << error;

    out = Json("untouched");
    EXPECT_FALSE(ParseJson(Nested(kMaxJsonDepth + 1), "a.json", out, error));
    // The brackets start at column 1 and take one column each, so the 129th opens level 129 and is
    // the first one refused.
    EXPECT_EQ(error, "a.json: not valid JSON (nested deeper than 128 levels at line 1, column 129)");
    EXPECT_EQ(out, Json("untouched")) << "a refused text leaves the output alone";

    // The shape that crashed: a deep value followed by another member of an ordered object.
    const std::string deep = "{\"a\":\n  " + Nested(100000) + ",\"b\":1}";
    EXPECT_FALSE(ParseJson(deep, "gamedata.json", out, error));
    EXPECT_EQ(error, "gamedata.json: not valid JSON (nested deeper than 128 levels at line 2, column 130)");
}

TEST(JsonRead, BracketsInsideStringsDoNotCount) {
    Json out;
    std::string error;
    const std::string text = "{\"s\":\"" + std::string(1000, '[') + "\\\"{{{\",\"t\":[1]}";
    ASSERT_TRUE(ParseJson(text, "a.json", out, error)) << error;
    // 1000 brackets, one quote from the escape and three braces make 1004 characters.
    EXPECT_EQ(out["s"].get<std::string>().size(), 1004u);
    EXPECT_EQ(out["t"][0], 1);
}

TEST(JsonRead, LibraryErrorsBecomeMessagesNamingTheSource) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{\"length\": 1e309}", "clip.json: not valid JSON (number overflow parsing '1e309')"},
        {"{\"length\": -1e400}", "clip.json: not valid JSON (number overflow parsing '-1e400')"},
        {"{\"length\": ", "clip.json: not valid JSON (parse error at line 1, column 12: syntax error"},
        {"", "clip.json: not valid JSON (parse error at line 1, column 1"},
        {"{} junk", "clip.json: not valid JSON (parse error at line 1, column 4"},
        {"\"\xff\"", "clip.json: not valid JSON (parse error at line 1, column 2"},
    };
    for (const auto& c : cases) {
        Json out;
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, "clip.json", out, error)) << c.text;
        // rfind from position 0 tests for a prefix, so the text that follows the expected part may
        // vary.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << "\n  got: " << error;
    }
}

TEST(JsonRead, KeepsMembersInAuthoredOrder) {
    Json out;
    std::string error;
    ASSERT_TRUE(ParseJson(R"({"z":1,"a":[2,3.5],"m":{"k":null}})", "a.json", out, error)) << error;
    // An object type that sorts its keys would print a, m, z here.
    EXPECT_EQ(out.dump(), R"({"z":1,"a":[2,3.5],"m":{"k":null}})");
}

} // namespace
