/*
 * Turns numbers into text by way of Decimal, a sign, a run of digits and a power of ten, so
 * rounding and layout work on decimal characters instead of binary fractions. The entry functions
 * answer NaN and infinity themselves and convert the rest; FormatDecimal then chooses the general
 * layout, a standard letter format or a custom pattern. Rounding comes before layout, because
 * AppendFixed and AppendGeneral print the digits they are given. No state is kept between calls.
 */
#include "engine/core/number_format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/exception.h"

namespace engine {
namespace {

// Carried along after conversion because it sets where the general layout turns scientific and
// whether D is allowed.
enum class Kind { Integer, Single, Double };

// value = 0.d1d2d3... x 10^scale; no leading or trailing zeros in digits; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 1234.5 is digits "12345" with scale 4; 0.05 is "5" with scale -1. A positive scale is the
    // number of integer digits.
    int scale = 0;
    Kind kind = Kind::Integer;

    bool IsZero() const { return digits.empty(); }
};

// Restores the form after digits are cut. Dropping the sign with the last digit makes -0.001 under
// F2 print "0.00", not "-0.00".
void TrimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal d;
    d.kind = Kind::Integer;
    if (magnitude == 0) return d;
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, magnitude).ptr;
    d.digits.assign(buf, end);
    // Taken before the zeros are trimmed, so 1200 becomes "12" with scale 4 and keeps its size.
    d.scale = static_cast<int>(d.digits.size());
    d.negative = negative;
    TrimTrailingZeros(d);
    return d;
}

Decimal FromSigned(int64_t value) {
    // -(v + 1) + 1 keeps INT64_MIN in range.
    uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    return FromUnsigned(magnitude, value < 0);
}

// Finite values only.
template <class F>
Decimal FromFloating(F value, Kind kind) {
    Decimal d;
    d.kind = kind;
    if (value == 0) return d;  // -0 too: it prints as "0"
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same F, so a
    // float must arrive here as a float.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // Scientific text has one digit before the point and Decimal has none, hence the one: 2.5 is
    // "2.5e+00", which becomes "25" with scale 1.
    d.scale = exponent + 1;
    d.negative = value < 0;
    TrimTrailingZeros(d);
    return d;
}

// Keeps the first `keep` significant digits, rounding halves away from zero.
void Round(Decimal& d, int keep) {
    if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) return;
    // The cut lies at least one place above the first digit, so nothing can round up: 0.001 to one
    // decimal has keep -1 and becomes zero. With keep 0 it still can: 0.7 to no decimals becomes
    // 1.
    if (keep < 0) {
        d.digits.clear();
        TrimTrailingZeros(d);
        return;
    }
    // Halves are judged on the shortest decimal digits, so 2.675 under F2 gives 2.68 although the
    // stored double lies slightly below the half.
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    // A carried 9 becomes a zero, which digits does not store, so it is simply removed. 9.97 to
    // one decimal keeps "99", loses both, and becomes "1" with scale 2, which is 10.
    if (up) {
        while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
        if (d.digits.empty()) {
            d.digits.push_back('1');  // every digit was a carried 9
            ++d.scale;
        } else {
            ++d.digits.back();
        }
    }
    TrimTrailingZeros(d);
}

// Positions outside the stored digits read as zero: trimmed zeros on the right, and on the left
// the zeros between the point and the first digit of a small value.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)]
                                                                   : '0';
}

// An exponent of 7 gives E+007 with minDigits 3 and E+07 with 2; longer exponents are not cut.
void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// Integer part, optionally grouped, then `decimals` digits after the point (none: no point).
void AppendFixed(std::string& out, const Decimal& d, int decimals, bool groups) {
    if (d.negative) out += '-';
    // At least one integer digit is written, so 0.5 starts with "0".
    int integerDigits = std::max(d.scale, 1);
    for (int i = 0; i < integerDigits; ++i) {
        out += d.scale > 0 ? DigitAt(d, i) : '0';
        // Counts the integer digits still to come; 1234567 gets its commas where 6 and 3 are left.
        int left = integerDigits - 1 - i;
        if (groups && left > 0 && left % 3 == 0) out += ',';
    }
    if (decimals > 0) {
        out += '.';
        // For 0.05 the scale is -1, so the first decimal reads index -1, a zero, and the second
        // reads the 5.
        for (int j = 0; j < decimals; ++j) out += DigitAt(d, d.scale + j);
    }
}

// Takes its own copy because it does its own rounding: 12345 with two decimals keeps "123" and
// prints 1.23E+004.
void AppendScientific(std::string& out, Decimal d, int decimals, char letter) {
    Round(d, decimals + 1);
    if (d.negative) out += '-';
    out += DigitAt(d, 0);
    if (decimals > 0) {
        out += '.';
        for (int j = 1; j <= decimals; ++j) out += DigitAt(d, j);
    }
    // Zero has scale 0, which would otherwise show as exponent -1.
    AppendExponent(out, d.IsZero() ? 0 : d.scale - 1, letter, 3);
}

// The general layout: all (already rounded) digits, scientific outside the readable range.
void AppendGeneral(std::string& out, const Decimal& d, int maxIntegerDigits, char letter) {
    if (d.IsZero()) {
        out += '0';
        return;
    }
    if (d.negative) out += '-';
    int count = static_cast<int>(d.digits.size());
    // Scale -3 is the smallest value written out: 0.0001 stays fixed, while 0.00001 becomes 1E-05.
    // A float's 10000000 has scale 8, above its limit of 7, and becomes 1E+07.
    if (d.scale > maxIntegerDigits || d.scale < -3) {
        out += d.digits[0];
        if (count > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        AppendExponent(out, d.scale - 1, letter, 2);
        return;
    }
    if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.scale), '0');
        out += d.digits;
        return;
    }
    // DigitAt puts back trimmed zeros, so "12" with scale 4 prints 1200.
    for (int i = 0; i < d.scale; ++i) out += DigitAt(d, i);
    if (count > d.scale) {
        out += '.';
        out.append(d.digits, static_cast<size_t>(d.scale));
    }
}

int DefaultMaxIntegerDigits(Kind kind) {
    switch (kind) {
        case Kind::Single:
            return 7;
        case Kind::Double:
            return 15;
        default:
            // Integers have no limit, so without a format they are written out in full.
            return INT_MAX;
    }
}

[[noreturn]] void Fail(std::string_view format, std::string_view why) {
    throw Exception("number format \"" + std::string(format) + "\": " + std::string(why));
}

// ---- custom formats ------------------------------------------------------------------------

std::vector<std::string_view> SplitSections(std::string_view format) {
    // The sections are views into format and share its lifetime. There is at least one, even for
    // an empty format.
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A ';' that is escaped or quoted does not split; an unclosed quote swallows the rest.
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// What one section asks for, gathered before any output. "#,##0.00" gives digitCount 6, decimalPos
// 4, firstZero 3, lastZero 6 and groups set.
struct Layout {
    int digitCount = 0;       // '0' and '#' placeholders
    int decimalPos = -1;      // placeholders before the point
    int firstZero = INT_MAX;  // index of the first '0'
    int lastZero = 0;         // one past the last '0'
    bool groups = false;
    int scaleAdjust = 0;  // powers of ten from '%' and scaling commas
};

// Reads one section; the whole format is passed only for the error text.
Layout Analyse(std::string_view section, std::string_view format) {
    Layout l;
    int commaPos = -1, commaCount = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
            case '#':
                ++l.digitCount;
                break;
            case '0':
                if (l.firstZero == INT_MAX) l.firstZero = l.digitCount;
                ++l.digitCount;
                l.lastZero = l.digitCount;
                break;
            case '.':
                if (l.decimalPos < 0) l.decimalPos = l.digitCount;
                break;
            case ',':
                // A comma before the first placeholder or after the point has no effect.
                if (l.digitCount > 0 && l.decimalPos < 0) {
                    if (commaPos >= 0) {
                        // Same position means a run of adjacent commas, which is counted. A comma
                        // at a new position shows that the earlier one stood between digits, so it
                        // asked for grouping.
                        if (commaPos == l.digitCount) {
                            ++commaCount;
                            break;
                        }
                        l.groups = true;
                    }
                    commaPos = l.digitCount;
                    commaCount = 1;
                }
                break;
            case '%':
                // A percent sign multiplies by 100 by moving the scale; several add up.
                l.scaleAdjust += 2;
                break;
            case '\\':
                ++i;
                break;
            case '\'':
            case '"': {
                size_t close = section.find(c, i + 1);
                i = close == std::string_view::npos ? section.size() : close;
                break;
            }
            case 'E':
            case 'e':
                // An E followed by anything else is literal text.
                if (i + 1 < section.size() &&
                    (section[i + 1] == '0' || section[i + 1] == '+' || section[i + 1] == '-'))
                    Fail(format, "exponents in custom formats are not supported");
                break;
            default:
                break;
        }
    }
    if (l.decimalPos < 0) l.decimalPos = l.digitCount;
    if (commaPos >= 0) {
        // Commas directly before the point, or at the end when there is none, divide by 1000 each:
        // "0,," shows 5000000 as 5. Elsewhere the last comma means grouping.
        if (commaPos == l.decimalPos)
            l.scaleAdjust -= commaCount * 3;
        else
            l.groups = true;
    }
    return l;
}

std::string FormatCustom(const Decimal& number, std::string_view format) {
    std::vector<std::string_view> sections = SplitSections(format);
    // Sections are for positive, negative and zero values in that order; a missing or empty one
    // falls back to the first.
    auto pick = [&](size_t n) { return n < sections.size() && !sections[n].empty() ? n : size_t{0}; };
    size_t section = pick(number.IsZero() ? 2 : number.negative ? 1 : 0);
    Decimal d;
    Layout l;
    // Runs at most twice. With "0.0;(0.0);zero", -0.04 starts in the second section, rounds to
    // zero there and is laid out again by the third. The second pass starts from the unrounded
    // number, since sections may scale differently.
    for (;;) {
        l = Analyse(sections[section], format);
        d = number;
        if (!d.IsZero()) d.scale += l.scaleAdjust;
        // Keeps the integer digits plus one digit per placeholder after the point: 2.35 under
        // "0.0" keeps 1 + 2 - 1 = 2 digits and becomes 2.4.
        Round(d, d.scale + l.digitCount - l.decimalPos);
        // A value that rounds to zero takes the zero section, when there is one.
        if (d.IsZero() && pick(2) != section) {
            section = pick(2);
            continue;
        }
        break;
    }

    std::string_view s = sections[section];
    std::string out;
    // Both limits are recounted from the point, to compare with digPos, which falls to 0 at the
    // point and goes negative after it. "#,##0.00" gives firstZero 1 and lastZero -2: one integer
    // digit and two decimals are forced.
    int firstZero = l.firstZero < l.decimalPos ? l.decimalPos - l.firstZero : 0;
    int lastZero = l.lastZero > l.decimalPos ? l.decimalPos - l.lastZero : 0;
    int digPos = std::max(d.scale, l.decimalPos);  // integer positions still to write
    int adjust = d.scale - l.decimalPos;           // > 0: more integer digits than placeholders
    size_t di = 0;
    bool pointWritten = false;
    // Must run before digPos is lowered: for 1234 the 1 is put at digPos 4, and (4 - 1) % 3 == 0
    // adds the comma after it.
    auto put = [&](char c) {
        out += c;
        if (l.groups && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
    };
    // A negative section of its own supplies its own sign; a value rounded to zero gets none.
    if (number.negative && section == 0 && !d.IsZero()) out += '-';

    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // 12345 under "0.0" has adjust 4, so 1234 goes out ahead of the placeholder, which then
        // takes the 5. The point is included for patterns that start with it.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            // The digits the placeholders have no room for go in front of the first one.
            while (adjust > 0) {
                put(di < d.digits.size() ? d.digits[di++] : '0');
                --digPos;
                --adjust;
            }
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = 0;
                // Placeholders outnumber the digits here, and only those from the first '0' on
                // write a zero: 7 under "#00" gives 07. After the point the same branch supplies
                // the zeros of 0.05.
                if (adjust < 0) {
                    ++adjust;
                    digit = digPos <= firstZero ? '0' : 0;
                } else {
                    // Once the digits run out, zeros continue up to the last '0' of the pattern; a
                    // later '#' writes nothing.
                    digit = di < d.digits.size() ? d.digits[di++] : (digPos > lastZero ? '0' : 0);
                }
                if (digit) put(digit);
                --digPos;
                break;
            }
            case '.':
                // Written once, and only when decimals follow: 3 under "0.##" prints 3 without a
                // point.
                if (digPos != 0 || pointWritten) break;
                if (lastZero < 0 || (l.decimalPos < l.digitCount && di < d.digits.size())) {
                    out += '.';
                    pointWritten = true;
                }
                break;
            // Already accounted for by Analyse as grouping or scaling.
            case ',':
                break;
            case '\\':
                if (i + 1 < s.size()) out += s[++i];
                break;
            case '\'':
            case '"': {
                size_t close = s.find(c, i + 1);
                size_t end = close == std::string_view::npos ? s.size() : close;
                // An unclosed quote copies the rest of the section.
                out.append(s.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            default:
                out += c;
                break;
        }
    }
    return out;
}

// ---- entry -------------------------------------------------------------------------------------

std::string FormatDecimal(const Decimal& d, std::string_view format) {
    std::string out;
    if (format.empty()) {
        AppendGeneral(out, d, DefaultMaxIntegerDigits(d.kind), 'E');
        return out;
    }
    char letter = format[0];
    // One letter and at most two digits, so F2 is standard while F100 is read as a custom pattern.
    bool standard =
        ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && format.size() <= 3 &&
        std::all_of(format.begin() + 1, format.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!standard) return FormatCustom(d, format);

    // Stays -1 when no precision is given, which tells F from F0.
    int precision = -1;
    if (format.size() > 1) std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    Decimal n = d;
    switch (letter) {
        case 'D':
        case 'd': {
            if (d.kind != Kind::Integer) Fail(format, "D takes integers only");
            if (d.negative) out += '-';
            int width = std::max(precision, 1);
            // The scale counts trimmed zeros too, so 1200 has 4 digits and D6 pads it to 001200.
            int count = d.IsZero() ? 1 : d.scale;
            if (count < width) out.append(static_cast<size_t>(width - count), '0');
            for (int i = 0; i < count; ++i) out += DigitAt(d, i);
            return out;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            int decimals = precision < 0 ? 2 : precision;
            Round(n, n.scale + decimals);
            AppendFixed(out, n, decimals, letter == 'N' || letter == 'n');
            return out;
        }
        case 'P':
        case 'p': {
            int decimals = precision < 0 ? 2 : precision;
            // Multiplies by 100, so 0.256 prints as 25.60 %. Zero must keep scale 0, or
            // AppendFixed would write two integer zeros.
            if (!n.IsZero()) n.scale += 2;
            Round(n, n.scale + decimals);
            AppendFixed(out, n, decimals, true);
            out += " %";
            return out;
        }
        case 'E':
        case 'e':
            AppendScientific(out, n, precision < 0 ? 6 : precision, letter);
            return out;
        case 'G':
        case 'g':
        case 'R':
        case 'r': {
            char e = letter == 'g' ? 'e' : 'E';
            // G0 acts like G, and R ignores its precision. Otherwise the precision is also the
            // integer digit limit: G3 turns 1234.5 into 1.23E+03.
            if (precision > 0 && letter != 'R' && letter != 'r') {
                Round(n, precision);
                AppendGeneral(out, n, precision, e);
            } else {
                AppendGeneral(out, n, DefaultMaxIntegerDigits(n.kind), e);
            }
            return out;
        }
        default:
            Fail(format, "unknown standard format");
    }
}

template <class F>
std::string FormatFloating(F value, std::string_view format, Kind kind) {
    // These have no digits for FromFloating to read, so they are answered first, whatever the
    // format.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return FormatDecimal(FromFloating(value, kind), format);
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
    return FormatFloating(value, format, Kind::Double);
}

// Kept apart from the double overload: widened first, 0.1f would show the extra digits of its
// double value instead of 0.1.
std::string FormatNumber(float value, std::string_view format) {
    return FormatFloating(value, format, Kind::Single);
}

namespace number_detail {
std::string FormatSigned(int64_t value, std::string_view format) {
    return FormatDecimal(FromSigned(value), format);
}
std::string FormatUnsigned(uint64_t value, std::string_view format) {
    return FormatDecimal(FromUnsigned(value, false), format);
}
}  // namespace number_detail

std::string ToString(float value) {
    return FormatNumber(value);
}
std::string ToString(double value) {
    return FormatNumber(value);
}

}  // namespace engine
