/*
 * Checks that text is made fit to show: unprintable or malformed bytes become escapes, valid UTF-8
 * stays, and text over the limit ends in dots and its full byte count.
 */
#include "engine/core/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownTextTest, UnprintableBytesBecomeEscapesAndALongTextIsCut) {
    struct Case {
        std::string text;
        size_t limit;
        std::string shown;
    };
    // In the last case the two-byte character would end at byte 5, past the limit of 4, so the cut
    // falls after 3.
    const Case cases[] = {
        {"Fighter 3", 80, "Fighter 3"},
        {"a\tb\r\nc", 80, "a\\tb\\r\\nc"},
        {std::string("a\0b", 3), 80, "a\\x00b"},
        {"\x01\x7F\xFF", 80, "\\x01\\x7F\\xFF"},
        {"caf\xC3\xA9 \xE2\x82\xAC", 80, "caf\xC3\xA9 \xE2\x82\xAC"},
        {"\xC0\xAF \xED\xA0\x80", 80, "\\xC0\\xAF \\xED\\xA0\\x80"},  // overlong, a surrogate
        {std::string(1'000'000, 'x'), 4, "xxxx... (1000000 bytes)"},
        {"abc\xC3\xA9", 4, "abc... (5 bytes)"},  // a character is not cut in two
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ShownText(c.text, c.limit), c.shown);
}

}  // namespace
