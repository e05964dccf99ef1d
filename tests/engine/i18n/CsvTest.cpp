/*
 * Checks ParseCsv through tables of input text: which rows good text yields, and which message bad
 * quoting produces.
 */
#include <gtest/gtest.h>

#include "engine/i18n/Csv.h"

using engine::ParseCsv;
using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTest, ParsesQuotedFields) {
    struct Case {
        const char* text;
        Rows rows;
    };
    // Line ends may be LF or CRLF, and the last one may be missing. A blank line is a row with one
    // empty field, while empty text has no rows at all.
    const Case cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"k,\"x, y\"\n", {{"k", "x, y"}}},
        {"k,\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}},
        {"k,\"two\nlines\",z\n", {{"k", "two\nlines", "z"}}},
        {"k,\"\",\n", {{"k", "", ""}}},
        {"k,,\"\"", {{"k", "", ""}}},
        {"\xEF\xBB\xBFkey,en\n", {{"key", "en"}}},
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"", {}},
        {"Màn {stage},\"Cấp \"\"{level}\"\"\"\n", {{"Màn {stage}", "Cấp \"{level}\""}}},
    };
    for (const Case& c : cases) {
        Rows rows;
        std::string error;
        ASSERT_TRUE(ParseCsv(c.text, rows, error)) << c.text << ": " << error;
        EXPECT_EQ(rows, c.rows) << c.text;
    }
}

TEST(CsvTest, BadQuotingNamesTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a,b\nk,\"open\nstill open", "line 2: quoted field is not closed"},
        {"a,b\nk,\"closed\"junk\n", "line 2: text after a closing quote"},
        {"a,b\n\"x\ny\",ok\nk,bad\"quote\n", "line 4: quote inside an unquoted field"},
    };
    for (const Case& c : cases) {
        Rows rows;
        std::string error;
        EXPECT_FALSE(ParseCsv(c.text, rows, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
