/*
 * Checks the text and date helpers: filling named placeholders in a pattern, cutting text to a
 * number of characters, and finding weekdays from a date. Format gets its values from a template
 * object that lists them by name, and SkinTexts plays that part while counting how often it is
 * asked. Bad input is told apart by exception type, with the message checked as well for
 * unbalanced braces and unknown names.
 */
#include "game/core/utility/string_utility.h"

#include <gtest/gtest.h>

#include "game/core/utility/date_time_extensions.h"

namespace {

struct SkinTexts {
    int level = 12;
    std::string name = "Ninja";
    float share = 2.5f;
    // Mutable because Placeholders is const and still has to count its calls.
    mutable int reads = 0;
    // The names passed here are the ones a pattern writes between braces, matched exactly.
    void Placeholders(StringUtility::Values& v) const {
        ++reads;
        v("level", level);
        v("name", name);
        v("share", share);
    }
};

TEST(StringUtilityTest, PlaceholdersAreFilledAndEvenBraceRunsStayLiteral) {
    SkinTexts texts;
    // Two braces side by side give one literal brace, and a single one left over opens or closes a
    // placeholder. So three around level give "{12}", while two or four leave the word itself,
    // inside one or two literal braces.
    const std::pair<const char*, const char*> cases[] = {
        {"Reach level {level}", "Reach level 12"},
        {"{{{level}}}", "{12}"},
        {"{{level}}", "{level}"},
        {"{{{{level}}}}", "{{level}}"},
        {"{name} x{share}, {level}{level}", "Ninja x2.5, 1212"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    for (auto [pattern, text] : cases) EXPECT_EQ(StringUtility::Format(pattern, &texts), text) << pattern;
}

TEST(StringUtilityTest, LiteralBracesNeverReadTheTemplate) {
    SkinTexts texts;
    EXPECT_EQ(StringUtility::Format("{{a}}", &texts), "{a}");
    // The values are asked for when a placeholder is met, so a pattern with literal braces alone
    // leaves the count at 0.
    EXPECT_EQ(texts.reads, 0);
    StringUtility::Format("{level} {level}", &texts);
    EXPECT_EQ(texts.reads, 1) << "values are read once per call";
}

TEST(StringUtilityTest, BadPatternsAndMissingTemplatesFailByKind) {
    SkinTexts texts;
    // One brace opens and two close. SkinTexts has no "a" either, but the balance error is the one
    // reported.
    EXPECT_THROW(StringUtility::Format("{a}}", &texts), InvalidOperationException);
    try {
        StringUtility::Format("{a}}", &texts);
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Unbalanced braces");
    }
    try {
        StringUtility::Format("Reach {Level}", &texts);
        FAIL() << "names are case-sensitive";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Not found: Level");
        EXPECT_EQ(e.paramName, "pattern");
    }
    // The cast gives the null pointer the template's type, which a bare nullptr lacks.
    EXPECT_THROW(StringUtility::Format("{level}", static_cast<const SkinTexts*>(nullptr)),
                 ArgumentNullException);
}

TEST(StringUtilityTest, TruncateKeepsTheFirstCharactersOfLongerTexts) {
    const std::string twenty = "abcdefghijklmnopqrst";
    EXPECT_EQ(StringUtility::Truncate(twenty, 16), "abcdefghijklmnop");
    EXPECT_EQ(StringUtility::Truncate("abcdefghij", 16), "abcdefghij");
    // Exactly 16 characters: the limit itself still fits, so nothing is cut.
    EXPECT_EQ(StringUtility::Truncate("abcdefghijklmnop", 16), "abcdefghijklmnop");
    EXPECT_EQ(StringUtility::Truncate("", 16), "");
    EXPECT_EQ(StringUtility::Truncate("abc", -1), "") << "a negative length counts as 0";
    // The accented letter takes two bytes, so two characters come out as three bytes; counting
    // bytes would cut it in half.
    EXPECT_EQ(StringUtility::Truncate("h\xC3\xA9llo", 2), "h\xC3\xA9") << "a character is never split";
}

TEST(DateTimeExtensionsTest, WeekdaysCountFromMondayAndTheNextOneKeepsTheTimeOfDay) {
    using engine::DayOfWeek;
    EXPECT_EQ(DateTimeExtensions::DayOfWeekIndex(DayOfWeek::Monday), 0);
    EXPECT_EQ(DateTimeExtensions::DayOfWeekIndex(DayOfWeek::Saturday), 5);
    EXPECT_EQ(DateTimeExtensions::DayOfWeekIndex(DayOfWeek::Sunday), 6);

    // Wednesday 2025-01-15, 14:30:05.
    const engine::DateTime wednesday =
        engine::DateTime::FromUnixSeconds(engine::DateTime::ToUnixSeconds(2025, 1, 15, 14, 30, 5));
    ASSERT_EQ(wednesday.dayOfWeek, DayOfWeek::Wednesday);
    struct Case {
        DayOfWeek day;
        int nextDay;
        int next2Day;
    };
    // Next accepts the day itself, so Wednesday gives the 15th, while Next2 moves on a full week
    // to the 22nd. For other weekdays both agree: Monday is 5 days ahead, the 20th, and Tuesday 6,
    // the 21st.
    const Case cases[] = {{DayOfWeek::Wednesday, 15, 22},
                          {DayOfWeek::Monday, 20, 20},
                          {DayOfWeek::Thursday, 16, 16},
                          {DayOfWeek::Tuesday, 21, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.day));
        engine::DateTime next = DateTimeExtensions::Next(wednesday, c.day);
        engine::DateTime next2 = DateTimeExtensions::Next2(wednesday, c.day);
        EXPECT_EQ(next.day, c.nextDay);
        EXPECT_EQ(next2.day, c.next2Day);
        EXPECT_EQ(next.dayOfWeek, c.day);
        // Compared as seconds of the day: 14:30:05 is 52205.
        EXPECT_EQ(next2.hour * 3600 + next2.minute * 60 + next2.second, 14 * 3600 + 30 * 60 + 5);
    }
    engine::DateTime start = DateTimeExtensions::TruncateToDayStart(wednesday);
    EXPECT_EQ(start.ToUnixSeconds(), engine::DateTime::ToUnixSeconds(2025, 1, 15));

    // A date written by hand, its weekday left at the default, still finds the right day.
    engine::DateTime typed{2025, 1, 15, 9, 0, 0};
    // The 15th is a Wednesday, so Friday is two days on. The weekday has to be worked out from the
    // date, as the field does not hold it.
    EXPECT_EQ(DateTimeExtensions::Next(typed, DayOfWeek::Friday).day, 17);
}

}  // namespace
