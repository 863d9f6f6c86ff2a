/*
 * Holds the engine's JSON reader to nlohmann's reading of the same text. Well-formed text goes
 * through the quick parse, ParseWellFormedJson, whose result is turned into an nlohmann value and
 * compared by Same, kind for kind. Where the quick parse returns false, JsonDocument::Parse must
 * still either read the text as nlohmann does or throw with a message that names the place. Other
 * tests cover the nesting limit, the shortened text of Describe and the lookup of members. Nested
 * and ParseError build the inputs and collect the messages.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/json_view.h"
#include "engine/core/exception.h"

namespace {

using engine::JsonDocument;

// Repeats open, then inner, then repeats close: Nested(2, "[", "]") gives "[[]]". With an empty
// close it serves as plain repetition, so Nested(3, "1,", "") gives "1,1,1,".
std::string Nested(size_t depth, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// An empty result means that the text was accepted. Only engine::Exception is caught, so an
// exception of another type escapes and fails the test.
std::string ParseError(const std::string& text) {
    try {
        JsonDocument::Parse(text, "save");
    } catch (const engine::Exception& e) {
        return e.what();
    }
    return "";
}

TEST(JsonDocumentTest, NestingBeyondTheLimitIsRefusedWithWhereItHappened) {
    // Exactly kMaxDepth levels must pass, for lists and objects alike; the 1 inside the innermost
    // object does not count as a level. The first case below goes one level further.
    EXPECT_EQ(ParseError(Nested(JsonDocument::kMaxDepth, "[", "]")), "");
    EXPECT_EQ(ParseError(Nested(JsonDocument::kMaxDepth, "{\"a\":", "}", "1")), "");
    struct Case {
        std::string text;
        std::string message;
    };
    // The message holds only the start of the expected error. In the last case the path runs
    // through the third item of the outer list, its member k and the second item there, giving
    // [2].k[1], before the nested lists add [0][0].
    const Case cases[] = {
        {Nested(JsonDocument::kMaxDepth + 1, "[", "]"), "save: [0][0][0]"},
        // Deep enough to overflow the stack of a recursive reader (or writer of the message).
        {Nested(100000, "[", "]"), "save: [0][0][0]"},
        {"{\"m_Value\":" + Nested(100000, "{\"a\":", "}", "1") + "}", "save: m_Value.a.a.a"},
        {"[1,2,{\"k\":[3," + Nested(600, "[", "]") + "]}]", "save: [2].k[1][0][0]"},
    };
    for (const Case& c : cases) {
        // The start and the end of the message are checked and its length is bounded, which leaves
        // open where exactly the path is cut.
        const std::string error = ParseError(c.text);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_TRUE(error.ends_with(": nested deeper than 512 levels")) << error;
        EXPECT_LT(error.size(), 150u) << "the path is cut short";
    }
}

TEST(JsonDocumentTest, DescribeShowsTheStartOfAValueWhateverItsSize) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The text is cut after 40 bytes and then gets three dots. A long string thus shows its quote
    // and 39 letters. With 38 letters before a two-byte character, 39 bytes are used and the
    // character would end at byte 41, so it is left out whole. Members appear in key order, which
    // is why "a" comes before "b" in the first case.
    const Case cases[] = {
        {R"({"b":[1,2.5,true,null],"a":"x"})", R"({"a":"x","b":[1,2.5,true,null]})"},
        {"\"" + std::string(5'000'000, 'x') + "\"", "\"" + std::string(39, 'x') + "..."},
        {"[" + Nested(200'000, "1,", "") + "1]", "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1..."},
        {Nested(JsonDocument::kMaxDepth, "[", "]"), std::string(40, '[') + "..."},
        {"{\"" + std::string(1'000'000, 'k') + "\":1}", "{\"" + std::string(38, 'k') + "..."},
        // A character is never cut in two.
        {"\"" + std::string(38, 'x') + "\xC3\xA9\xC3\xA9\"", "\"" + std::string(38, 'x') + "..."},
        {"\"tab\\there\"", R"("tab\there")"},
    };
    for (const Case& c : cases) {
        // The document is a named variable because the view from root() is read from it and needs
        // it alive.
        const JsonDocument doc = JsonDocument::Parse(c.text, "t");
        EXPECT_EQ(doc.root().Describe(), c.shown);
    }
}

TEST(JsonDocumentTest, FindReachesEveryMemberOfShortAndLongObjectsInKeyOrderAndNothingElse) {
    for (int count : {0, 1, 8, 9, 40}) {
        SCOPED_TRACE(count);
        std::string text = "{";
        // Writes the keys from the highest number down, so that the order checked below cannot
        // come from the order in the text.
        for (int i = count - 1; i >= 0; --i)
            text += (i == count - 1 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
        const JsonDocument doc = JsonDocument::Parse(text + "}", "t");
        const engine::JsonView root = doc.root();
        ASSERT_EQ(root.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto member = root.Find("k" + std::to_string(i));
            ASSERT_TRUE(member.has_value()) << i;
            EXPECT_EQ(member->GetInt(), i);
        }
        // These keys come close to real ones: "k" is a prefix of them, "k00" extends one, and "j0"
        // and "l" sort before and after them all. With a count of 0 the same lookups run on an
        // empty object.
        for (const char* missing : {"", "k", "j0", "k00", "l"}) EXPECT_FALSE(root.Find(missing)) << missing;
        // The empty string sorts before every key used here, so the first comparison holds too.
        // Keys compare as text, which puts "k10" before "k2".
        std::string last;
        int visited = 0;
        root.ForEachMember([&](const std::string& key, engine::JsonView) {
            EXPECT_LT(last, key);
            last = key;
            // The increment stands on the left of the || so that it runs at every visit. With 40
            // members the third visit returns false and the walk must end at 3; the shorter
            // objects are walked to their end.
            return ++visited < 3 || count < 20;  // a visitor that returns false stops the walk
        });
        EXPECT_EQ(visited, count < 20 ? count : 3);
    }
}

// Same value, kind for kind: nlohmann's own == takes 1 (unsigned) and 1 (signed) for equal.
::testing::AssertionResult Same(const nlohmann::json& a, const nlohmann::json& b,
                                const std::string& at = "") {
    // The kind is compared before the value, because from here on both sides can be treated as the
    // same kind.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump() << " against "
                                             << b.type_name() << " " << b.dump();
    if (a.is_number_float()) {
        // Comparing bytes tells -0.0 from 0.0, which == takes for equal.
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    } else if (a.is_array() || a.is_object()) {
        // Equal sizes are what lets the loop below advance both iterators while testing only the
        // first for its end.
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            // key() may only be called on iterators of an object; nlohmann throws for a list,
            // hence the check before each use.
            const std::string step = a.is_object() ? at + "." + i.key() : at + "[]";
            if (a.is_object() && i.key() != j.key())
                return ::testing::AssertionFailure() << step << ": key " << j.key() << " against " << i.key();
            // Stops at the first difference and passes it up unchanged, with the path collected on
            // the way down.
            if (auto same = Same(*i, *j, step); !same) return same;
        }
    } else if (a != b) {
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    }
    return ::testing::AssertionSuccess();
}

TEST(JsonDocumentTest, WellFormedTextReadsAsNlohmannReadsItKindsIncluded) {
    // The numbers sit at the edges of their kinds: the largest and smallest 64-bit integers and
    // their neighbours, the smallest subnormal double, the largest finite one, and decimals with
    // more digits than a double holds. The strings cover the escapes, surrogate pairs and the
    // first and last characters of several UTF-8 lengths.
    const std::string texts[] = {
        // Integers that fit stay integers, signed when negative; longer ones become doubles.
        "[0,-0,1,-1,9223372036854775807,9223372036854775808,-9223372036854775808,-9223372036854775809,"
        "18446744073709551615,18446744073709551616,123456789012345678901234567890]",
        "[0.1,-0.0,0.0,1e5,1E-5,2.5e+3,-2.5E-3,0.30000000000000004,4.9e-324,2.2250738585072011e-308,"
        "1.7976931348623157e308,1e23,9007199254740993,3.14159265358979323846264338327950288]",
        R"(["\" \\ \/ \b \f \n \r \t","\u0000x","\u00e9\u20AC\u00C9","\uD83D\uDE00\udbff\udfff",""])",
        "[\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xED\x9F\xBF \x7F\"]",
        // A byte-order mark first, and every kind of space JSON allows.
        "\xEF\xBB\xBF \t\r\n{ \"z\" : [ ] , \"\" : { } ,\"a\":[true,false,null]}\n",
        "true",
        " null ",
        "\"x\"",
        "42",
        "-7",
        "[]",
        "{}",
        R"({"m_Value":[{"skinId":3,"found":true,"name":"Red \"Fox\""},{"skinId":4,"found":false}]})",
        Nested(JsonDocument::kMaxDepth, "[", "]"),
        Nested(JsonDocument::kMaxDepth, "{\"a\":", "}", "1"),
    };
    for (const std::string& text : texts) {
        JsonDocument fast;
        // The quick parse has to take the text itself. Going through Parse alone would hide a
        // refusal, since the slow way would give the right value anyway.
        ASSERT_TRUE(engine::detail::ParseWellFormedJson(text, fast)) << text;
        EXPECT_TRUE(Same(engine::detail::ToNlohmann(fast.root()), nlohmann::json::parse(text))) << text;
        EXPECT_TRUE(Same(engine::detail::ToNlohmann(JsonDocument::Parse(text, "t").root()),
                         engine::detail::ToNlohmann(fast.root())))
            << text;
        // A copy holds the same value.
        EXPECT_TRUE(Same(engine::detail::ToNlohmann(JsonDocument::Copy(fast.root()).root()),
                         engine::detail::ToNlohmann(fast.root())))
            << text;
    }
}

// The quick parse reads numbers of few digits itself and scans strings and spaces a word at a
// time: every length and every place of the byte that ends a run must read as nlohmann reads it.
TEST(JsonDocumentTest, NumbersStringsAndSpacesReadAsNlohmannAtEveryLengthAndOffset) {
    std::vector<std::string> texts = {
        "[0.5,10.25,-0.001,0.000000000000001,123456789012345,1234567890.12345,999999999999999.9,"
        "99999999999999.99,1.0000000000000002,0.1e1,12e-1,-0.0e0,123456789012345678,"
        "-123456789012345678,1234567890123456789,-1234567890123456789,9999999999999999999,"
        "0.30000000000000004,123456.7890123456789,100,-100,0]",
    };
    // Each of these ends a run of plain letters differently: two escapes, characters of two and
    // four bytes, the byte 0x7F, which JSON allows unescaped, and nothing at all.
    const std::string ends[] = {"\\\"", "\\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "\x7F", ""};
    // Up to 17, so that with words of eight bytes a run can fill two of them and spill over by
    // one.
    for (size_t n = 0; n <= 17; ++n) {
        const std::string run(n, 'a');
        for (const std::string& end : ends) {
            texts.push_back("[\"" + run + end + "b\"]");
            // Without the bracket the run starts one byte earlier than in the text above, which
            // shifts it against the word boundaries.
            texts.push_back("\"" + run + end + "\"");
            texts.push_back("{\"" + run + end + "\":" + std::to_string(n) + "}");
        }
        const std::string spaces(n, ' ');
        // Spaces next to a newline and a tab check that a run of one kind of space may be broken
        // by another.
        texts.push_back("[\n" + spaces + "1,\n" + spaces + "\t" + spaces + "2.5" + spaces + "]" + spaces);
        texts.push_back(spaces + "{" + spaces + "\"k\"" + spaces + ":" + spaces + "\"v\"" + spaces + "}");
    }
    for (const std::string& text : texts) {
        JsonDocument fast;
        ASSERT_TRUE(engine::detail::ParseWellFormedJson(text, fast)) << text;
        EXPECT_TRUE(Same(engine::detail::ToNlohmann(fast.root()), nlohmann::json::parse(text))) << text;
    }
}

TEST(JsonDocumentTest, TextTheQuickParseLeavesIsReadTheSlowWay) {
    struct Case {
        std::string text;
        std::string message;  // empty: read as nlohmann reads it
    };
    // A std::string with an explicit length of 12 is needed for the text with the NUL, as a plain
    // literal would end there. The text with \x01 is split into two literals because the b after
    // it would otherwise be read as another hex digit. Columns count from 1, so the ] in "[1,]" is
    // at column 4. Repeated keys are errors here although nlohmann by itself accepts them.
    const Case cases[] = {
        // Taken as nlohmann takes them: an underflow rounds, text after a NUL byte is ignored.
        {"[1e-400,-1e-400]", ""},
        {std::string("{\"a\":1}\0junk", 12), ""},
        {"",
         "save: line 1, column 1: syntax error while parsing value - unexpected end of input; expected "
         "'[', '{', or a literal"},
        {"[1,]",
         "save: line 1, column 4: syntax error while parsing value - unexpected ']'; expected '[', "
         "'{', or a literal"},
        {R"({"a":1,})",
         "save: line 1, column 8: syntax error while parsing object key - unexpected '}'; "
         "expected string literal"},
        {"01",
         "save: line 1, column 2: syntax error while parsing value - unexpected number literal; "
         "expected end of input"},
        {"1.",
         "save: line 1, column 3: syntax error while parsing value - invalid number; expected digit "
         "after '.'; last read: '1.'"},
        {"-",
         "save: line 1, column 2: syntax error while parsing value - invalid number; expected digit "
         "after '-'; last read: '-'"},
        {"1e+",
         "save: line 1, column 4: syntax error while parsing value - invalid number; expected digit "
         "after exponent sign; last read: '1e+'"},
        {"tru",
         "save: line 1, column 4: syntax error while parsing value - invalid literal; last read: "
         "'tru'"},
        {"[1 2]",
         "save: line 1, column 4: syntax error while parsing array - unexpected number literal; "
         "expected ']'"},
        {"\"a\x01"
         "b\"",
         "save: line 1, column 3: syntax error while parsing value - invalid string: "
         "control character U+0001 (SOH) must be escaped to \\u0001; last read: '\"a<U+0001>'"},
        {R"("\x")",
         "save: line 1, column 3: syntax error while parsing value - invalid string: forbidden "
         "character after backslash; last read: '\"\\x'"},
        {R"("\uD800")",
         "save: line 1, column 8: syntax error while parsing value - invalid string: surrogate "
         "U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\uD800\"'"},
        {R"("\uDC00")",
         "save: line 1, column 7: syntax error while parsing value - invalid string: surrogate "
         "U+DC00..U+DFFF must follow U+D800..U+DBFF; last read: '\"\\uDC00'"},
        {"\"\xC0\xAF\"",
         "save: line 1, column 2: syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"\xC0'"},
        {"\"\xED\xA0\x80\"",
         "save: line 1, column 3: syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"\xED\xA0'"},
        {"\xEF\xBB{}",
         "save: line 1, column 3: syntax error while parsing value - invalid BOM; must be 0xEF "
         "0xBB 0xBF if given; last read: '\xEF\xBB{'"},
        {"[1] x",
         "save: line 1, column 5: syntax error while parsing value - invalid literal; last read: "
         "'1] x'; expected end of input"},
        {"1e400", "save: number overflow parsing '1e400'"},
        {R"({"a":1,"a":2})", "save: duplicate key \"a\""},
        {R"({"k":[{"a":1,"b":{"c":2,"c":3}}]})", "save: k[0].b: duplicate key \"c\""},
    };
    for (const Case& c : cases) {
        JsonDocument fast;
        // False only says that the quick parse leaves the text to the slow way, not that the text
        // is wrong: the cases with an empty message are refused here and still read below.
        EXPECT_FALSE(engine::detail::ParseWellFormedJson(c.text, fast)) << c.text;
        if (c.message.empty())
            EXPECT_TRUE(Same(engine::detail::ToNlohmann(JsonDocument::Parse(c.text, "save").root()),
                             nlohmann::json::parse(c.text)))
                << c.text;
        else
            EXPECT_EQ(ParseError(c.text), c.message);
    }
}

}  // namespace
