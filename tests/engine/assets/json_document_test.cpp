#include <gtest/gtest.h>

#include <string>

#include "engine/assets/json_view.h"
#include "engine/core/exception.h"

namespace {

using engine::JsonDocument;

std::string Nested(size_t depth, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (size_t i = 0; i < depth; ++i) text += close;
    return text;
}

std::string ParseError(const std::string& text) {
    try {
        JsonDocument::Parse(text, "save");
    } catch (const engine::Exception& e) {
        return e.what();
    }
    return "";
}

TEST(JsonDocumentTest, NestingBeyondTheLimitIsRefusedWithWhereItHappened) {
    EXPECT_EQ(ParseError(Nested(JsonDocument::kMaxDepth, "[", "]")), "");
    EXPECT_EQ(ParseError(Nested(JsonDocument::kMaxDepth, "{\"a\":", "}", "1")), "");
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {Nested(JsonDocument::kMaxDepth + 1, "[", "]"), "save: [0][0][0]"},
        // Deep enough to overflow the stack of a recursive reader (or writer of the message).
        {Nested(100000, "[", "]"), "save: [0][0][0]"},
        {"{\"m_Value\":" + Nested(100000, "{\"a\":", "}", "1") + "}", "save: m_Value.a.a.a"},
        {"[1,2,{\"k\":[3," + Nested(600, "[", "]") + "]}]", "save: [2].k[1][0][0]"},
    };
    for (const Case& c : cases) {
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
        const JsonDocument doc = JsonDocument::Parse(c.text, "t");
        EXPECT_EQ(doc.root().Describe(), c.shown);
    }
}

}  // namespace
