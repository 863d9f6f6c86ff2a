/*
 * Checks the text that placeholders produce, by running tables of calls next to the literal text
 * wanted. ExpectAll compares the rows of a table and names a failing one by its index, while
 * ErrorOf turns a thrown exception into its message so that the table of malformed patterns can
 * search it. The types in namespace sample bring their own text in two ways: enumerations through
 * a list of names, and Money through a FormatValue declared beside it.
 */
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/exception.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace sample {

// The values start at 1, so a number differs from its place in the name list: values[1] further
// down is LOCATION_2, whose number is 2.
enum class LocationKey : int { LOCATION_1 = 1, LOCATION_2 = 2 };
ENGINE_ENUM_NAMES(LocationKey, LOCATION_1, LOCATION_2)

enum Plain { First, Second };
ENGINE_ENUM_NAMES(Plain, First, Second)

class Enemy {
public:
    // The names of an enumeration nested in a class are given inside that class, with the FRIEND
    // form of the macro.
    enum class State : uint8_t { Idle, Run };
    ENGINE_ENUM_NAMES_FRIEND(State, Idle, Run)
};

enum class Renamed { Null, One };
// Written by hand because the text for Null is "NULL", not the enumerator's own spelling. The
// array is static, so the span returned stays valid after the call.
inline std::span<const engine::EnumEntry<Renamed>> EnumNames(Renamed) {
    static constexpr engine::EnumEntry<Renamed> names[] = {{Renamed::Null, "NULL"}, {Renamed::One, "One"}};
    return names;
}

struct Money {
    int cents;
};
// An empty format means the placeholder gave none, and two decimals are used: 1999 cents become
// 19.99 and then "$19.99", while {0:F0} rounds the same amount to "$20". Dividing by 100.0 and not
// by 100 keeps the cents.
std::string FormatValue(const Money& m, std::string_view format) {
    return "$" + engine::FormatNumber(m.cents / 100.0, format.empty() ? "F2" : format);
}

}  // namespace sample

namespace {

using engine::Format;

struct Case {
    std::string got;
    const char* want;
};

// A mismatch does not stop the loop, so one run reports every wrong row. The rows have no names,
// hence the count from 0 in the message.
void ExpectAll(std::initializer_list<Case> cases) {
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << "case " << row;
        ++row;
    }
}

// INT64_MIN is the case where negating first and printing the digits after would overflow. The
// 8-bit integers must come out as numbers, though C++ streams treat those types as characters; a
// plain char is the one printed as a character.
TEST(FormatTest, IntegersPrintInDecimalAndCharsAsCharacters) {
    ExpectAll({
        {Format("{0}", 0), "0"},
        {Format("{0}", -42), "-42"},
        {Format("{0}", INT64_MIN), "-9223372036854775808"},
        {Format("{0}", UINT64_MAX), "18446744073709551615"},
        {Format("{0}", static_cast<int8_t>(-5)), "-5"},
        {Format("{0}", static_cast<uint8_t>(200)), "200"},
        {Format("{0}", 'x'), "x"},
        {Format("{0}", 1200), "1200"},
    });
}

TEST(FormatTest, FloatsPrintTheShortestTextThatReadsBack) {
    ExpectAll({
        {Format("{0}", 0.3f), "0.3"},
        {Format("{0}", 3.0f), "3"},
        {Format("{0}", 2.5), "2.5"},
        {Format("{0}", 0.1f + 0.2f), "0.3"},
        {Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
        {Format("{0}", 1.0f / 3.0f), "0.33333334"},
        {Format("{0}", -17.25f), "-17.25"},
        {Format("{0}", 1e-7f), "1E-07"},
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0}", 1234567.0f), "1234567"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", 123456789.0f), "1.2345679E+08"},
        {Format("{0}", 1e20f), "1E+20"},
        {Format("{0}", 1e14), "100000000000000"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 3.4028235e38f), "3.4028235E+38"},
        {Format("{0}", -0.0f), "0"},
        {Format("{0}", std::numeric_limits<float>::infinity()), "Infinity"},
        {Format("{0}", -std::numeric_limits<double>::infinity()), "-Infinity"},
        {Format("{0:F2}", std::nan("")), "NaN"},
    });
}

// A null C string prints as nothing, and a string ignores a numeric format such as 00. An
// enumeration value without a name falls back to its number, here 7. D asks for the number even
// where there is a name, padded with zeros to the digits given, so D3 turns 2 into 002.
TEST(FormatTest, BooleansStringsAndEnumerations) {
    const char* none = nullptr;
    std::string text = "abc";
    ExpectAll({
        {Format("PopupRevive: {0}", true), "PopupRevive: True"},
        {Format("{0}", false), "False"},
        {Format("{0}|{1}|{2}|{3}", text, std::string_view("sv"), "lit", none), "abc|sv|lit|"},
        {Format("{0:00}", text), "abc"},
        {Format("{0}", sample::LocationKey::LOCATION_1), "LOCATION_1"},
        {Format("{0}", sample::Second), "Second"},
        {Format("{0}", sample::Enemy::State::Run), "Run"},
        {Format("{0}", sample::Renamed::Null), "NULL"},
        {Format("{0}", static_cast<sample::LocationKey>(7)), "7"},
        {Format("{0:D}", sample::LocationKey::LOCATION_2), "2"},
        {Format("{0:D3}", sample::LocationKey::LOCATION_2), "002"},
    });
}

TEST(FormatTest, EnumNamesWorkBothWaysForReflection) {
    using sample::LocationKey;
    auto values = engine::EnumValues<LocationKey>();
    // Stops the test on a wrong size, because values[1] is read next.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].value, LocationKey::LOCATION_2);
    EXPECT_EQ(values[1].name, "LOCATION_2");
    EXPECT_EQ(engine::EnumFromName<LocationKey>("LOCATION_1"), LocationKey::LOCATION_1);
    // Names are matched with their case. A value without a name gives nullopt from EnumName but
    // its digits from EnumToString.
    EXPECT_EQ(engine::EnumFromName<LocationKey>("location_1"), std::nullopt);
    EXPECT_EQ(engine::EnumName(static_cast<LocationKey>(9)), std::nullopt);
    EXPECT_EQ(engine::EnumToString(static_cast<LocationKey>(9)), "9");
    EXPECT_EQ(engine::EnumFromName<sample::Renamed>("NULL"), sample::Renamed::Null);
}

// Ties round away from zero: F0 makes 2.5 into 3 and F2 makes 0.125 into 0.13. The double nearest
// to 2.675 lies a little below it, yet F2 must give 2.68, which is what rounding the shortest
// decimal digits yields and rounding the binary value does not. A result that rounds to zero drops
// its minus, so -0.001 becomes 0.00.
TEST(FormatTest, NumericFormatItems) {
    // In custom patterns a # shows no digit for a missing place, so "#" turns 0 into an empty
    // text, and a comma after the last digit place divides by 1000, making 12345 into 12. With
    // three sections the second takes negative numbers without their minus. The third is chosen
    // after rounding: 0.01 rounds to 0.0 under the first section and so prints "zero".
    ExpectAll({
        {Format("{0:00}h:{1:00}m:{2:00}s", 1, 0, 59), "01h:00m:59s"},
        {Format("{0:00}", 123), "123"},
        {Format("{0:00}", -5), "-05"},
        {Format("{0:00}", 7.6f), "08"},
        {Format("{0:D2}", 7), "07"},
        {Format("{0:D3}", -5), "-005"},
        {Format("{0:F2}", 3), "3.00"},
        {Format("{0:F2}", 2.675), "2.68"},
        {Format("{0:F2}", 0.125f), "0.13"},
        {Format("{0:F2}", -0.001), "0.00"},
        {Format("{0:F1}", 0.3f), "0.3"},
        {Format("{0:F0}", 2.5), "3"},
        {Format("{0:f3}", 1.0f / 3.0f), "0.333"},
        {Format("{0:N0}", 1234567.5), "1,234,568"},
        {Format("{0:N2}", -1234.5f), "-1,234.50"},
        {Format("{0:N}", 999.999), "1,000.00"},
        {Format("{0:E0}", 1234.0f), "1E+003"},
        {Format("{0:E2}", -0.000123), "-1.23E-004"},
        {Format("{0:G3}", 1234.5678), "1.23E+03"},
        {Format("{0:P1}", 0.1234), "12.3 %"},
        {Format("{0:0.##}", 1.5f), "1.5"},
        {Format("{0:0.##}", 2.0f), "2"},
        {Format("{0:0.##}", 0.125), "0.13"},
        {Format("{0:0.##}", 0.004), "0"},
        {Format("{0:#,##0.00}", -1234567.891), "-1,234,567.89"},
        {Format("{0:0%}", 0.25f), "25%"},
        {Format("{0:#}", 0), ""},
        {Format("{0:0,}", 12345), "12"},
        {Format("{0:(###) ###-####}", 1234567890LL), "(123) 456-7890"},
        {Format("{0:'#'0}", 5), "#5"},
        {Format("{0:0.0;(0.0);zero}", -3.5), "(3.5)"},
        {Format("{0:0.0;(0.0);zero}", 0.01), "zero"},
    });
}

// A doubled brace stands for one literal brace, also when no arguments are given. The number
// behind the comma is a least width: positive pads on the left, negative on the right, and longer
// text is not cut. Padding follows formatting, so 2.25 becomes "2.3" first and width 6 then adds
// three spaces.
TEST(FormatTest, BracesPlacementAndAlignment) {
    ExpectAll({
        {Format("{{0}} is {0}", 1), "{0} is 1"},
        {Format("a}}b{{"), "a}b{"},
        {Format("{1}{0}{1}", "x", "y"), "yxy"},
        {Format("no placeholders"), "no placeholders"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", "ab"), "[ab   ]"},
        {Format("[{0,6:F1}]", 2.25f), "[   2.3]"},
        {Format("[{0,2}]", "long"), "[long]"},
    });
}

// A format is applied to each component, so F1 turns (0.25, -1) into (0.3, -1.0). Without one,
// vectors show two decimals, colours three, rotations five and integer vectors none.
TEST(FormatTest, VectorsColoursRotationsAndCustomTypes) {
    ExpectAll({
        {Format("{0}", engine::Vector3(1, 2, 3)), "(1.00, 2.00, 3.00)"},
        {Format("{0:F1}", engine::Vector2(0.25f, -1)), "(0.3, -1.0)"},
        {Format("{0}", engine::Vector2Int(3, -4)), "(3, -4)"},
        {Format("{0}", engine::QuaternionIdentity), "(0.00000, 0.00000, 0.00000, 1.00000)"},
        {Format("{0}", engine::Color::red), "RGBA(1.000, 0.000, 0.000, 1.000)"},
        {Format("{0}", sample::Money{1999}), "$19.99"},
        {Format("{0:F0}", sample::Money{1999}), "$20"},
    });
}

TEST(FormatTest, ToStringIsTheShortestRoundTrip) {
    EXPECT_EQ(engine::ToString(0.3f), "0.3");
    EXPECT_EQ(engine::ToString(3.0f), "3");
    EXPECT_EQ(engine::ToString(2.5), "2.5");
    EXPECT_EQ(engine::ToString(-0.0), "0");
    // The text must read back as the very same float. The list holds both ends of the normal range
    // and 16777217, which a float can only store as 16777216.
    for (float f : {0.1f, 1.0f / 3.0f, 16777217.0f, 1e-30f, 3.4028235e38f, 1.17549435e-38f})
        EXPECT_EQ(std::strtof(engine::ToString(f).c_str(), nullptr), f) << engine::ToString(f);
    // 5e-324 is the smallest positive double, so the denormal range is covered too.
    for (double d : {0.1, 1.0 / 3.0, 1e300, 5e-324, 123456789.123456789})
        EXPECT_EQ(std::strtod(engine::ToString(d).c_str(), nullptr), d) << engine::ToString(d);
}

// The text returned when nothing was thrown contains none of the wanted parts, so a call that
// wrongly succeeds fails the search instead of passing it.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::Exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(FormatTest, MalformedPatternsAndMissingArgumentsThrowNamingThePattern) {
    // The calls are stored as functions so that they throw inside ErrorOf and not while the table
    // is being built.
    struct Bad {
        std::function<void()> call;
        const char* mentions;
    };
    // Positions in the messages count from 0: the brace in "open {" is at 5, the one in "a } b" at
    // 2. Arguments count from 0 as well, so with two of them {1} is the last valid placeholder.
    const Bad cases[] = {
        {[] { Format("{2}", 1, 2); }, "placeholder {2} but 2 argument(s) given, in \"{2}\""},
        {[] { Format("{0}"); }, "placeholder {0} but 0 argument(s)"},
        {[] { Format("open {", 1); }, "without an argument number at position 5 of \"open {\""},
        {[] { Format("{x}", 1); }, "without an argument number"},
        {[] { Format("{0", 1); }, "without its '}'"},
        {[] { Format("{0:F2", 1); }, "without its '}'"},
        {[] { Format("a } b", 1); }, "at position 2 of \"a } b\""},
        {[] { Format("{0,}", 1); }, "width without digits"},
        {[] { Format("{-1}", 1); }, "without an argument number"},
        {[] { Format("{0:D2}", 1.5f); }, "\"D2\": D takes integers only"},
        {[] { Format("{0:Q1}", 1); }, "\"Q1\": unknown standard format"},
        {[] { Format("{0:X}", sample::LocationKey::LOCATION_1); }, "takes no format \"X\""},
        {[] { Format("{0:0.0E+0}", 1.0); }, "exponents in custom formats are not supported"},
    };
    // Only a part of each message has to be present. The second call to ErrorOf runs just when the
    // check fails, to show the whole text.
    for (const Bad& c : cases)
        EXPECT_NE(ErrorOf(c.call).find(c.mentions), std::string::npos) << ErrorOf(c.call);
}

}  // namespace
