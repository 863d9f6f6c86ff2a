#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

// Numbers as text, the way the game's texts, logs and keys expect them (invariant culture: '.'
// for decimals, ',' for groups).
//
// Floats and doubles start from the shortest decimal digits that read back to the same value
// (0.3f is "0.3", not 0.30000001), and every rounding below works on those digits, halves away
// from zero (2.675 with "F2" is "2.68"). Negative zero prints as "0"; infinities and NaN as
// "Infinity", "-Infinity" and "NaN", whatever the format.
//
// Formats:
//   ""       the default text: "3", "0.3", "2.5", "1E-07", "1E+20" (scientific when the decimal
//            exponent is below -5 or at least 15 for doubles, 7 for floats; never for integers)
//   Dn       integers only: at least n digits ("D2": 5 -> "05")
//   Fn / Nn  n decimals, default 2; N adds group separators ("N0": 1234.5 -> "1,235")
//   En       scientific with n decimals, default 6 ("E0": 1234 -> "1E+003")
//   Gn / R   n significant digits (0 or none: the default text)
//   Pn       times 100, n decimals, " %"
//   custom   '0' digit or zero, '#' digit if any, '.', ',' (groups, or /1000 just before the
//            point), '%', quoted or backslash-escaped literals, sections "pos;neg;zero"
//            ("00", "0.##", "#,##0.00")
// A letter followed by up to two digits is a standard format; an unknown letter, or a standard
// one that the value's kind does not take (D of a float), throws engine::Exception.

namespace engine {

std::string FormatNumber(double value, std::string_view format = {});
std::string FormatNumber(float value, std::string_view format = {});

namespace number_detail {
std::string FormatSigned(int64_t value, std::string_view format);
std::string FormatUnsigned(uint64_t value, std::string_view format);
}  // namespace number_detail

template <std::integral T>
requires(!std::same_as<T, bool>) std::string FormatNumber(T value, std::string_view format = {}) {
    if constexpr (std::is_signed_v<T>)
        return number_detail::FormatSigned(value, format);
    else
        return number_detail::FormatUnsigned(value, format);
}

// The shortest text that reads back to the same value, in the default layout above: 3, 0.3, 2.5.
// Finite values are valid JSON numbers; infinities and NaN are not and need the caller's care.
std::string ToString(float value);
std::string ToString(double value);

}  // namespace engine
