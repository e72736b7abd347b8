/*
 * Checks the JSON parser, the JsonValue it fills and the writer behind Dump. Documents that must
 * parse go through ParseOk, while the malformed ones sit in a table with the line, column and
 * message they should give. Later tests cover lookups that miss, building and comparing values,
 * and writing, mostly by parsing the written text again. The last ones read real files, including
 * one just over the size limit. Positions count characters rather than bytes, and a failed parse
 * must leave the caller's value as it was.
 */
#include "engine/content/Json.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "engine/content/FileText.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Reports a failure without stopping the test, as gtest's fatal assertions cannot be used in a
// function that returns a value. The caller then goes on with v as ParseJson left it.
JsonValue ParseOk(std::string_view text) {
    JsonValue v;
    JsonError err;
    EXPECT_TRUE(ParseJson(text, v, err)) << "input: " << text << "\nerror: " << err.Describe();
    return v;
}

// The search goes on after the inserted text. Turning "\n" into "\r\n" would otherwise find the
// new "\n" again and never end. An empty from is not allowed, as it would match without end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Valid documents and positions

TEST(JsonTest, PositionsOfNestedValuesCountCodePointsAcrossLineEndings) {
    // "Fl\xC3\xA4" is split from "che" because a hex escape takes in as many hex digits as follow,
    // and c is one of them.
    const std::string doc =
        "{\n"
        "\t\"name\": \"Fl\xC3\xA4" "che\",  \"n\": 1,\n"
        "  \"list\": [ 10, [true, null], {\"k\": \"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\", \"z\": -2.5} ],\n"
        "  // a comment with \xC3\xBC\n"
        "  /* block\n"
        "     comment */ \"after\": \"x\"\n"
        "}\n";
    // The same positions must come out for all three line endings, so "\r\n" has to count as one
    // line break and a lone "\r" as one too.
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        // eol[1] is the closing zero for "\r" and '\n' for "\r\n", which tells the two apart.
        SCOPED_TRACE(eol[0] == '\r' ? (eol[1] ? "CRLF" : "CR") : "LF");
        JsonValue v = ParseOk(ReplaceAll(doc, "\n", eol));
        const JsonValue& list = v.Get("list");
        // The cases hold references into v, so they are good only as long as v is. The value of
        // "z" shows the counting: it is at column 49 in characters, but would be at 55 in bytes,
        // because the three characters before it take 2, 3 and 4 bytes.
        struct Case {
            const JsonValue& value;
            int line, column;
        } cases[] = {
            {v, 1, 1},
            {v.Get("name"), 2, 10},  // after a tab, counted as one column
            {v.Get("n"), 2, 26},     // after "ä", two bytes but one column
            {list, 3, 11},
            {list[0], 3, 13},
            {list[1], 3, 17},
            {list[1][1], 3, 24},
            {list[2], 3, 31},
            {list[2].Get("z"), 3, 49},  // after a two-, a three- and a four-byte character
            {v.Get("after"), 6, 26},    // after a block comment over two lines
        };
        for (const Case& c : cases) {
            EXPECT_EQ(c.value.Pos(), (SourcePos{c.line, c.column})) << c.value.Dump();
        }
        EXPECT_EQ(v.Get("name").AsString(), "Fl\xC3\xA4" "che");
        EXPECT_EQ(list[2].Get("k").AsString(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
        EXPECT_EQ(v.Get("after").AsString(), "x");
    }
}

TEST(JsonTest, ObjectMembersKeepFileOrder) {
    // The keys are out of alphabetical order, so a container that sorts them would fail here.
    JsonValue v = ParseOk(R"({"zeta": 1, "alpha": {"b": 2, "a": 3}, "mid": []})");
    ASSERT_EQ(v.Size(), 3u);
    EXPECT_EQ(v.Members()[0].first, "zeta");
    EXPECT_EQ(v.Members()[1].first, "alpha");
    EXPECT_EQ(v.Members()[2].first, "mid");
    EXPECT_EQ(v.Get("alpha").Members()[0].first, "b");
    EXPECT_TRUE(v.Get("mid").IsArray());
    EXPECT_EQ(v.Get("mid").Size(), 0u);
}

TEST(JsonTest, Numbers) {
    // A number is an integer when it is written without fraction or exponent and fits int64_t. For
    // the others asInt is the value cut towards zero, so -2.75 gives -2, and held at the largest
    // int64_t when it is beyond it, as 9223372036854775808 is.
    struct Case {
        const char* text;
        bool integer;
        int64_t asInt;
        double asNumber;
    } cases[] = {
        {"0", true, 0, 0.0},
        {"-0", true, 0, -0.0},
        {"123", true, 123, 123.0},
        {"-45", true, -45, -45.0},
        {"9007199254740993", true, 9007199254740993, 9007199254740992.0},  // beyond double, exact as int
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max(), 9223372036854775807.0},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min(), -9223372036854775808.0},
        {"9223372036854775808", false, std::numeric_limits<int64_t>::max(), 9223372036854775808.0},
        {"1.5", false, 1, 1.5},
        {"-2.75", false, -2, -2.75},
        {"1e2", false, 100, 100.0},  // written with an exponent: not an integer
        {"1E+2", false, 100, 100.0},
        {"2.5e-3", false, 0, 0.0025},
        {"0.1", false, 0, 0.1},
        {"1.7976931348623157e308", false, std::numeric_limits<int64_t>::max(), 1.7976931348623157e308},
        {"4.9e-324", false, 0, 4.9e-324},
        {"1e-400", false, 0, 0.0},  // underflows to zero
        {"-0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         false, 0, -0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The element belongs to a temporary array, so it is copied into v before that array goes.
        JsonValue v = ParseOk(std::string("[") + c.text + "]")[0];
        ASSERT_TRUE(v.IsNumber());
        EXPECT_EQ(v.IsInteger(), c.integer);
        EXPECT_EQ(v.AsInt(), c.asInt);
        // Compared exactly: the nearest double is wanted, not one close by.
        EXPECT_EQ(v.AsNumber(), c.asNumber);
        // -0.0 == 0.0 is true, so the line above cannot see a lost minus sign.
        EXPECT_EQ(std::signbit(v.AsNumber()), std::signbit(c.asNumber));
    }
}

TEST(JsonTest, DecimalsReadToTheNearestDouble) {
    // Short decimals take a shortcut; this checks it against the library conversion.
    std::mt19937_64 rng(1234);
    // The first digit is 1 to 9 unless a leading zero is allowed. That is needed before the point,
    // where JSON forbids one, while a fraction such as .05 may start with zero.
    auto digits = [&](int count, bool leadingZeroOk) {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>('0' + (i == 0 && !leadingZeroOk ? 1 + rng() % 9 : rng() % 10));
        return s;
    };
    for (int i = 0; i < 5000; ++i) {
        std::string text = rng() % 2 ? "-" : "";
        int intDigits = 1 + static_cast<int>(rng() % 10);
        text += rng() % 4 == 0 ? "0" : digits(intDigits, false);
        // Ten digits before the point and twelve after it can make 22, more than a double can
        // hold, so the sample includes numbers that must be rounded.
        if (rng() % 4 != 0) text += "." + digits(1 + static_cast<int>(rng() % 12), true);
        // Exponents run from -30 to 29, which keeps the values far from overflow and underflow.
        if (rng() % 2 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 60) - 30);
        double expected = 0;
        // Serves as the reference: it rounds to the nearest double and accepts the forms built
        // above.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        JsonValue v = ParseOk(text);
        // Fatal, so that a broken conversion reports one number and not thousands.
        ASSERT_EQ(v.AsNumber(), expected) << text;
    }
}

TEST(JsonTest, Literals) {
    JsonValue v = ParseOk(" [true, false, null] ");
    EXPECT_TRUE(v[0].IsBool() && v[0].AsBool());
    EXPECT_TRUE(v[1].IsBool() && !v[1].AsBool());
    EXPECT_TRUE(v[2].IsNull());
    EXPECT_TRUE(ParseOk("\"top-level string\"").IsString());
    EXPECT_EQ(ParseOk("\xEF\xBB\xBF{}").Pos(), (SourcePos{1, 1}));  // byte order mark skipped
}

TEST(JsonTest, CommentsActAsWhitespaceButNotInsideStrings) {
    // Comments stand between nearly all the tokens, also directly after a number, which they must
    // end. "** /" does not close the block comment, since the star and slash are not adjacent.
    JsonValue v = ParseOk(
        "// leading\n"
        "/*a*/{/*b*/\"k\"/*c*/:/*d*/[1/*e*/,// f\n"
        "2]/* multi\n"
        "line ** / */, \"s\": [\"/* kept */\", \"// kept\", \"a*/b\"]}// trailing");
    JsonValue expected = ParseOk(R"({"k": [1, 2], "s": ["/* kept */", "// kept", "a*/b"]})");
    // Equality leaves positions out, which is why a document laid out quite differently can serve
    // as the expected value.
    EXPECT_EQ(v, expected);
    EXPECT_EQ(v.Get("s").Pos(), (SourcePos{4, 20}));
    EXPECT_TRUE(ParseOk("[1 /**/]").IsArray());
    EXPECT_TRUE(ParseOk("[1] /* tail */").IsArray());
}

TEST(JsonTest, StringEscapesDecodeToUtf8) {
    // decoded is a std::string because one case contains a zero byte, where a C string would end.
    // The code points 07ff, 0800 and ffff lie at the borders between UTF-8 lengths. In the pair
    // d83d de00, 0x3D shifted left by 10 plus 0x200 is 0xF600, and adding 0x10000 gives U+1F600.
    struct Case {
        const char* json;
        std::string decoded;
    } cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\u07ff\u0800\uffff")", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"raw \xC3\xA9 \xF0\x9F\x98\x80\"", "raw \xC3\xA9 \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ParseOk(c.json).AsString(), c.decoded);
    }
}

TEST(JsonTest, NestingUpToTheLimitIsAccepted) {
    // Exactly at the limit; the malformed table has the same text one bracket deeper. Dump has to
    // cope with this depth too.
    std::string deep = std::string(JSON_MAX_DEPTH, '[') + std::string(JSON_MAX_DEPTH, ']');
    JsonValue v = ParseOk(deep);
    EXPECT_TRUE(v.IsArray());
    EXPECT_EQ(v.Dump(), deep);
}

// ---------------------------------------------------------------------------------------------
// Malformed documents

std::string BigObjectWithDuplicate() {
    std::string s = "{\n";
    for (int i = 0; i < 40; ++i) s += "\"k" + std::to_string(i) + "\": 1,\n";
    return s + "\"k7\": 2\n}";
}

TEST(JsonTest, MalformedInputNamesLineAndColumn) {
    // text is a std::string because one document holds a zero byte and others are built. A
    // position marks the character at fault where there is one: in "[1, 2,]" it is the bracket at
    // column 7, not the comma. Bad numbers and words are marked at their start, a missing digit
    // where it should have stood, and text that ends too soon one past its end.
    struct Case {
        std::string text;
        int line, column;
        const char* fragment;
    } cases[] = {
        {"", 1, 1, "empty document"},
        {"  \n  ", 2, 3, "empty document"},
        {"// nothing", 1, 11, "empty document"},
        {"[1, 2,]", 1, 7, "trailing comma before ']'"},
        {"{\"a\": 1,\n}", 2, 1, "trailing comma before '}'"},
        {"{\"a\": 1 \"b\": 2}", 1, 9, "expected ',' or '}'"},
        {"[1 2]", 1, 4, "expected ',' or ']'"},
        {"{\"a\" 1}", 1, 6, "expected ':' after key \"a\""},
        {"{a: 1}", 1, 2, "keys need double quotes"},
        {"{'a': 1}", 1, 2, "keys need double quotes"},
        {"{1: 1}", 1, 2, "keys need double quotes"},
        {"{,}", 1, 2, "expected a key string"},
        {"['x']", 1, 2, "strings need double quotes"},
        {"[1,\n 2", 2, 3, "inside the array opened at 1:1"},
        {"{\"a\": {\n}", 2, 2, "inside the object opened at 1:1"},
        {"{\"a\"", 1, 5, "expected ':'"},
        {"[\"abc", 1, 2, "unterminated string"},
        {"[\"ab\\", 1, 5, "unterminated string"},
        {"[\"ab\ncd\"]", 1, 5, "line break inside a string"},
        {"[\"a\tb\"]", 1, 4, "control character U+0009"},
        {"[\"abcdefghijk\xC3\xA9mnopqrstu\x01\"]", 1, 24, "control character U+0001"},  // past a word
        {"[\"a\\qb\"]", 1, 4, "invalid escape '\\q'"},
        {"[\"\\u12\"]", 1, 3, "four hex digits"},
        {"[\"\\u12G4\"]", 1, 3, "four hex digits"},
        {"[\"\\ud800\"]", 1, 3, "not followed by a low one"},
        {"[\"\\ud800\\u0041\"]", 1, 3, "not followed by a low one"},
        {"[\"\\ud800\\n\"]", 1, 3, "not followed by a low one"},
        {"[\"\\udc00\"]", 1, 3, "lone low surrogate"},
        {"[\"a\xFF\"]", 1, 4, "invalid UTF-8"},
        {"[\"\xC0\xAF\"]", 1, 3, "invalid UTF-8"},          // overlong '/'
        {"[\"\xED\xA0\x80\"]", 1, 3, "invalid UTF-8"},      // encoded surrogate
        {"[\"\xF4\x90\x80\x80\"]", 1, 3, "invalid UTF-8"},  // past U+10FFFF
        {"\"\xE2\x82", 1, 2, "invalid UTF-8"},              // cut short by the end
        {"// \xFF\n1", 1, 4, "invalid UTF-8"},
        {"/* \xC3\xA9 \x80 */ 1", 1, 6, "invalid UTF-8"},
        {"\xFF", 1, 1, "invalid UTF-8"},
        {"[\"\xC3\xA9\", x]", 1, 7, "invalid value 'x'"},
        {"[\xC3\xA9]", 1, 2, "U+00E9"},
        {"[01]", 1, 2, "leading zeros"},
        {"[-01]", 1, 2, "leading zeros"},
        {"[-]", 1, 3, "expected a digit after '-'"},
        {"-", 1, 2, "expected a digit after '-'"},
        {"[- 1]", 1, 3, "expected a digit after '-'"},
        {"[1.]", 1, 4, "expected a digit after '.'"},
        {"[.5]", 1, 2, "expected a value"},
        {"[1e]", 1, 4, "expected a digit in the exponent"},
        {"[1e+]", 1, 5, "expected a digit in the exponent"},
        {"[+1]", 1, 2, "expected a value"},
        {"[0x10]", 1, 2, "invalid number '0x10'"},
        {"[1.0f]", 1, 2, "invalid number '1.0f'"},
        {"[1.2.3]", 1, 2, "invalid number '1.2.3'"},
        {"[1e400]", 1, 2, "number out of range"},
        {"[-1e400]", 1, 2, "number out of range"},
        {"[NaN]", 1, 2, "invalid value 'NaN'"},
        {"[Infinity]", 1, 2, "invalid value 'Infinity'"},
        {"[True]", 1, 2, "invalid value 'True'"},
        {"[truex]", 1, 2, "invalid value 'truex'"},
        {"[nul]", 1, 2, "invalid value 'nul'"},
        {"{\"a\": 1,\n \"a\": 2}", 2, 2, "duplicate key \"a\""},
        {"{\"a\": 1, \"\\u0061\": 2}", 1, 10, "duplicate key \"a\""},  // same key once decoded
        {BigObjectWithDuplicate(), 42, 1, "duplicate key \"k7\""},
        {"{} x", 1, 4, "after the end of the document"},
        {"1 2", 1, 3, "after the end of the document"},
        {"[1]]", 1, 4, "after the end of the document"},
        {"[1 /* x", 1, 4, "unterminated /* comment"},
        {"[1 / 2]", 1, 4, "unexpected '/'"},
        {std::string("[1,\0]", 5), 1, 4, "control character U+0000"},
        {"\xEF\xBB\xBF[1,]", 1, 4, "trailing comma"},
        {std::string(JSON_MAX_DEPTH + 1, '['), 1, JSON_MAX_DEPTH + 1, "nesting deeper than 512"},
        {"{\"a\":" + std::string(JSON_MAX_DEPTH, '['), 1, JSON_MAX_DEPTH + 5, "nesting deeper"},
    };
    for (const Case& c : cases) {
        // Shortened, or the deep nesting cases would fill the log with brackets.
        SCOPED_TRACE(c.text.size() > 80 ? c.text.substr(0, 80) + "..." : c.text);
        // Filled beforehand, so the last check can tell whether the parser wrote to it before
        // failing.
        JsonValue out = JsonValue::MakeString("untouched");
        JsonError err;
        // Fatal, since a document that parses leaves no error to compare.
        ASSERT_FALSE(ParseJson(c.text, out, err));
        EXPECT_EQ(err.pos, (SourcePos{c.line, c.column})) << err.message;
        EXPECT_NE(err.message.find(c.fragment), std::string::npos) << err.message;
        EXPECT_EQ(out.AsString(), "untouched");  // a failed parse leaves the target alone
    }
}

// ---------------------------------------------------------------------------------------------
// Access

TEST(JsonTest, MissingKeysAndWrongKindsGiveNeutralValues) {
    // "n" is there but null and "missing" is not there at all. Get gives null for both, so Has or
    // Find is needed to tell them apart.
    JsonValue v = ParseOk(R"({"a": {"b": [1, "two"]}, "n": null})");
    EXPECT_EQ(v.Find("missing"), nullptr);
    EXPECT_FALSE(v.Has("missing"));
    EXPECT_TRUE(v.Has("n"));  // present even though null
    ASSERT_NE(v.Find("n"), nullptr);
    EXPECT_TRUE(v.Get("missing").IsNull());
    // Get on a null and an index past the end both give null again, so callers may follow a path
    // without testing each step.
    EXPECT_TRUE(v.Get("missing").Get("deeper")[3].IsNull());  // chains never fail
    EXPECT_EQ(v.Get("a").Get("b")[1].AsString(), "two");
    EXPECT_TRUE(v.Get("a").Get("b")[2].IsNull());
    EXPECT_EQ(v.Get("a").Get("b")[1].Pos(), (SourcePos{1, 17}));

    // A number is asked for things it does not have: each accessor gives its empty value and does
    // not convert, so the string is "" and not "1".
    const JsonValue& number = v.Get("a").Get("b")[0];
    EXPECT_EQ(number.AsString(), "");
    EXPECT_FALSE(number.AsBool());
    EXPECT_EQ(number.Size(), 0u);
    EXPECT_TRUE(number.Items().empty());
    EXPECT_TRUE(number.Members().empty());
    EXPECT_EQ(number.Find("x"), nullptr);
    EXPECT_EQ(v.AsNumber(), 0.0);
    EXPECT_EQ(v.AsInt(), 0);
    EXPECT_EQ(v.Get("a").Get("b")[1].AsInt(), 0);
    EXPECT_STREQ(JsonValue::KindName(v.Get("a").Get("b")[1].GetKind()), "string");
}

TEST(JsonTest, BuildingAndEquality) {
    // Starts as null: the first Set turns it into an object, as the first Push below turns list
    // into an array.
    JsonValue obj;
    obj.Set("b", JsonValue::MakeInt(1));
    obj.Set("a", JsonValue::MakeString("x"));
    // Replacing must neither add a third member nor move "b" from its first place, as the next
    // checks show.
    obj.Set("b", JsonValue::MakeBool(true));  // replaces in place
    ASSERT_TRUE(obj.IsObject());
    ASSERT_EQ(obj.Size(), 2u);
    EXPECT_EQ(obj.Members()[0].first, "b");
    EXPECT_TRUE(obj.Get("b").AsBool());

    JsonValue list;
    list.Push(JsonValue::MakeNumber(3.0));
    list.Push(JsonValue::MakeNull());
    ASSERT_TRUE(list.IsArray());
    // A whole double counts as an integer if it fits int64_t. 3.5 is not whole, and
    // 9223372036854775808.0 is whole but one past the largest int64_t.
    EXPECT_TRUE(list[0].IsInteger());
    EXPECT_EQ(list[0].AsInt(), 3);
    EXPECT_FALSE(JsonValue::MakeNumber(3.5).IsInteger());
    EXPECT_FALSE(JsonValue::MakeNumber(9223372036854775808.0).IsInteger());

    // Positions and member order do not matter; numbers compare by value.
    EXPECT_EQ(ParseOk("{\n\"a\": \"x\", \"b\": true}"), obj);
    EXPECT_EQ(JsonValue::MakeInt(3), JsonValue::MakeNumber(3.0));
    EXPECT_FALSE(ParseOk(R"({"a": "x", "b": false})") == obj);
    EXPECT_FALSE(ParseOk(R"({"a": "x"})") == obj);
    EXPECT_FALSE(ParseOk(R"({"a": "x", "c": true})") == obj);
    EXPECT_FALSE(ParseOk("[1, 2]") == ParseOk("[2, 1]"));
    EXPECT_FALSE(ParseOk("[1]") == ParseOk("[\"1\"]"));
    // As doubles both would be 9007199254740992 and equal, so two integers have to be compared as
    // integers.
    EXPECT_FALSE(JsonValue::MakeInt(9007199254740993) == JsonValue::MakeInt(9007199254740992));

    // Has to exist before the calls below, so that it catches their messages.
    LogCapture cap;
    JsonValue text = JsonValue::MakeString("s");
    text.Push(JsonValue::MakeNull());
    text.Set("k", JsonValue::MakeNull());
    EXPECT_EQ(text.AsString(), "s");
    // Push and Set on a string log one message each and leave the value as it was.
    EXPECT_EQ(cap.Count("on a string"), 2u);
}

TEST(JsonTest, AssigningFromOwnChildKeepsTheChild) {
    JsonValue v = ParseOk(R"([[1, [2, 3]], "tail"])");
    // The source lives inside the target. The assignment has to secure the child before it lets go
    // of the old array, or it would read freed memory.
    v = v[0];
    EXPECT_EQ(v, ParseOk("[1, [2, 3]]"));
    JsonValue w = ParseOk(R"({"inner": {"k": "value"}})");
    // The same with a move. Find gives a const pointer, and since w itself is not const, the cast
    // is allowed; without it the line would copy.
    w = std::move(const_cast<JsonValue&>(*w.Find("inner")));
    EXPECT_EQ(w, ParseOk(R"({"k": "value"})"));
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST(JsonTest, DumpRoundTripsCompactAndPretty) {
    const char* doc = R"({"name": "crate \"big\" \\ / \u0001 \u00e9", "pos": [1.5, -2, 0.1],
        "empty": {}, "none": [], "deep": [[{"x": null, "y": [true, false]}]],
        "big": 9223372036854775807, "tiny": 5e-324, "huge": 1.7976931348623157e308})";
    JsonValue v = ParseOk(doc);
    // -1 writes everything on one line; the other values use the indented layout.
    for (int indent : {-1, 0, 2, 4}) {
        SCOPED_TRACE(indent);
        std::string text = v.Dump(indent);
        JsonValue back = ParseOk(text);
        EXPECT_EQ(back, v);
        // Writing the reread value must give the same text, which catches changes that equality
        // overlooks, such as members in another order.
        EXPECT_EQ(back.Dump(indent), text);
        EXPECT_EQ(back.Members()[0].first, "name");  // order survives writing
    }
}

TEST(JsonTest, DumpFormatsNumbersExactly) {
    // -0.0 keeps its sign, a whole double is written without a fraction, and an integer beyond
    // 2^53 keeps its last digit. NaN and infinity have no form in JSON and become null.
    struct Case {
        JsonValue value;
        const char* text;
    } cases[] = {
        {JsonValue::MakeNumber(3.0), "3"},
        {JsonValue::MakeNumber(-42.0), "-42"},
        {JsonValue::MakeNumber(-0.0), "-0"},
        {JsonValue::MakeNumber(0.1), "0.1"},
        {JsonValue::MakeNumber(1.0 / 3.0), "0.3333333333333333"},
        {JsonValue::MakeNumber(1e300), "1e+300"},
        {JsonValue::MakeInt(9007199254740993), "9007199254740993"},
        {JsonValue::MakeInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {JsonValue::MakeNumber(std::nan("")), "null"},
        {JsonValue::MakeNumber(std::numeric_limits<double>::infinity()), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.Dump(), c.text);

    // Each double has to come back exactly. The list includes the smallest normal value,
    // 2.2250738585072014e-308, and the smallest one above zero, 4.9e-324.
    for (double d : {0.1, 1.0 / 3.0, 2.2250738585072014e-308, 4.9e-324, 123456789.123456789, -1e-7, 6.02214076e23}) {
        JsonValue back = ParseOk(JsonValue::MakeNumber(d).Dump());
        EXPECT_EQ(back.AsNumber(), d);
    }
}

TEST(JsonTest, DumpPrettyLayout) {
    JsonValue v = ParseOk(R"({"name": "a", "pos": [1, 2.5, 3], "tags": ["x", "y"], "c": [{"k": true}], "e": {}})");
    // An array of numbers stays on one line, while strings and objects get a line each and an
    // empty object stays closed up. Without an indent no spaces are written at all.
    EXPECT_EQ(v.Dump(2),
              "{\n"
              "  \"name\": \"a\",\n"
              "  \"pos\": [1, 2.5, 3],\n"
              "  \"tags\": [\n"
              "    \"x\",\n"
              "    \"y\"\n"
              "  ],\n"
              "  \"c\": [\n"
              "    {\n"
              "      \"k\": true\n"
              "    }\n"
              "  ],\n"
              "  \"e\": {}\n"
              "}");
    EXPECT_EQ(v.Dump(), R"({"name":"a","pos":[1,2.5,3],"tags":["x","y"],"c":[{"k":true}],"e":{}})");
}

TEST(JsonTest, DumpEscapesAndRepairsStrings) {
    // \xFF can begin no character, and \xC3 needs a second byte but meets a space. Each is
    // replaced by U+FFFD, while the space after it and the valid \xC3\xA9 before it are kept.
    JsonValue v = JsonValue::MakeString(std::string("q\" b\\ \n\t\x01\x1f \xC3\xA9 bad\xFF\xC3 end"));
    EXPECT_EQ(v.Dump(), "\"q\\\" b\\\\ \\n\\t\\u0001\\u001f \xC3\xA9 bad\xEF\xBF\xBD\xEF\xBF\xBD end\"");
    // The repaired text must be acceptable to the parser, which refuses invalid UTF-8.
    EXPECT_TRUE(ParseOk(v.Dump()).IsString());
}

// ---------------------------------------------------------------------------------------------
// Files

TEST(JsonTest, ParseJsonFileNamesTheFile) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ironbloom_json_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path good = dir / "good.json";
    std::filesystem::path bad = dir / "bad.json";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the parser opens the file.
    std::ofstream(good, std::ios::binary) << "{\"k\": [1, 2]}";
    std::ofstream(bad, std::ios::binary) << "{\n  \"k\": [1 2]\n}";

    JsonValue v;
    JsonError err;
    ASSERT_TRUE(ParseJsonFile(good, v, err)) << err.Describe();
    EXPECT_EQ(v.Get("k")[1].AsInt(), 2);

    EXPECT_FALSE(ParseJsonFile(bad, v, err));
    EXPECT_EQ(err.file, bad.string());
    EXPECT_EQ(err.Describe().rfind(bad.string() + ":2:11: expected ',' or ']'", 0), 0u) << err.Describe();
    EXPECT_EQ(v.Get("k")[1].AsInt(), 2);  // the earlier result is kept

    EXPECT_FALSE(ParseJsonFile(dir / "missing.json", v, err));
    // A file that cannot be opened has no line or column, so the position stays unknown and the
    // message goes without it.
    EXPECT_FALSE(err.pos.IsKnown());
    EXPECT_NE(err.Describe().find("missing.json: cannot open file"), std::string::npos) << err.Describe();

    EXPECT_FALSE(ParseJsonFile(dir, v, err));  // a directory cannot be read as a file
    EXPECT_FALSE(err.message.empty());
    std::filesystem::remove_all(dir);
}

TEST(JsonTest, ParseJsonFileRefusesAFileBeyondTheLimit) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ironbloom_json_limit_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "big.json";
    JsonValue v;
    JsonError err;
    // Whitespace around a number: valid at any length, so only the size can fail it.
    for (const size_t size : {CONTENT_FILE_MAX_BYTES, CONTENT_FILE_MAX_BYTES + 1}) {
        // size - 1 spaces and one digit make exactly size bytes. The old content is cut off first,
        // so the second pass does not depend on the first.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size - 1, ' ') << '7';
        const bool parsed = ParseJsonFile(file, v, err);
        EXPECT_EQ(parsed, size == CONTENT_FILE_MAX_BYTES) << size;
        if (!parsed) {
            EXPECT_NE(err.Describe().find("big.json: file is larger than 16 MB"), std::string::npos) << err.Describe();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(JsonTest, FormatPos) {
    // A position is added only when it is known, and without a file name it stands alone, with no
    // colon in front.
    EXPECT_EQ(FormatPos("scene.json", {3, 7}), "scene.json:3:7");
    EXPECT_EQ(FormatPos("scene.json", {}), "scene.json");
    EXPECT_EQ(FormatPos("", {3, 7}), "3:7");
}

}  // namespace
}  // namespace engine
