/*
 * Fills the numbered placeholders of a pattern and gives vectors, rotations and enumerations their
 * text. Format in the header reduces each argument to a pointer and an append function;
 * FormatArguments walks the pattern once, copies plain text, and calls the append function of the
 * argument a placeholder names. That function comes back here for glm types and enumerations.
 * Nothing is kept between calls, and an error throws, so a caller gets the whole text or none.
 */
#include "engine/core/format.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/exception.h"

namespace engine {
namespace {

// Callers inside a placeholder pass the offset of its opening brace, not of the character that
// went wrong.
[[noreturn]] void Fail(std::string_view pattern, size_t position, std::string_view why) {
    throw Exception("Format: " + std::string(why) + " at position " + std::to_string(position) + " of \"" +
                    std::string(pattern) + "\"");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Needs only operator[] from V, so float and integer vectors share it; the format applies to each
// component, not to the whole text.
template <class V>
std::string Components(const V& v, int count, std::string_view format, std::string_view fallback) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        out += FormatNumber(v[i], format.empty() ? fallback : format);
    }
    out += ')';
    return out;
}

}  // namespace

std::string FormatValue(const glm::vec2& v, std::string_view format) {
    return Components(v, 2, format, "F2");
}
std::string FormatValue(const glm::vec3& v, std::string_view format) {
    return Components(v, 3, format, "F2");
}
std::string FormatValue(const glm::vec4& v, std::string_view format) {
    return Components(v, 4, format, "F2");
}
std::string FormatValue(const glm::ivec2& v, std::string_view format) {
    return Components(v, 2, format, "");
}
std::string FormatValue(const glm::ivec3& v, std::string_view format) {
    return Components(v, 3, format, "");
}

std::string FormatValue(const glm::quat& q, std::string_view format) {
    // Copied by name in x, y, z, w order, so the text does not depend on the order in which glm
    // stores a quaternion.
    return Components(glm::vec4(q.x, q.y, q.z, q.w), 4, format, "F5");
}

namespace format_detail {

// G and F alike prefer the name. A format starting with D goes to FormatNumber whole, so D3 shows
// the value 5 as 005.
void AppendEnum(std::string& out, std::optional<std::string_view> name, long long number,
                std::string_view format) {
    if (format.empty() || format == "G" || format == "g" || format == "F" || format == "f") {
        if (name)
            out += *name;
        else
            out += std::to_string(number);
    } else if (format[0] == 'D' || format[0] == 'd') {
        out += FormatNumber(number, format);
    } else {
        throw Exception("Format: an enumeration takes no format \"" + std::string(format) + "\"");
    }
}

std::string FormatArguments(std::string_view pattern, std::span<const Argument> arguments) {
    std::string out;
    out.reserve(pattern.size() + 8 * arguments.size());
    size_t i = 0;
    const size_t n = pattern.size();
    while (i < n) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail(pattern, i, "a '}' that closes nothing (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }

        const size_t start = i++;
        if (i >= n || !IsDigit(pattern[i])) Fail(pattern, start, "a placeholder without an argument number");
        size_t index = 0;
        while (i < n && IsDigit(pattern[i])) {
            index = index * 10 + static_cast<size_t>(pattern[i++] - '0');
            // Checked after each digit, so a long run of digits throws before index can overflow.
            if (index > 1000000) Fail(pattern, start, "an argument number out of range");
        }
        while (i < n && pattern[i] == ' ') ++i;

        // Zero stands for no padding, so {0,0} acts like {0}.
        long width = 0;
        bool leftAligned = false;
        if (i < n && pattern[i] == ',') {
            ++i;
            while (i < n && pattern[i] == ' ') ++i;
            if (i < n && pattern[i] == '-') {
                leftAligned = true;
                ++i;
            }
            if (i >= n || !IsDigit(pattern[i])) Fail(pattern, start, "a placeholder width without digits");
            while (i < n && IsDigit(pattern[i])) {
                width = width * 10 + (pattern[i++] - '0');
                if (width > 100000) Fail(pattern, start, "a placeholder width out of range");
            }
            while (i < n && pattern[i] == ' ') ++i;
        }

        std::string_view format;
        if (i < n && pattern[i] == ':') {
            size_t formatStart = ++i;
            // The first '}' ends the format, even one inside quotes, so a format cannot hold a
            // closing brace.
            while (i < n && pattern[i] != '}') {
                if (pattern[i] == '{') Fail(pattern, start, "a '{' inside a placeholder's format");
                ++i;
            }
            format = pattern.substr(formatStart, i - formatStart);
        }
        if (i >= n || pattern[i] != '}') Fail(pattern, start, "a placeholder without its '}'");
        ++i;

        // Tested after the placeholder is parsed, so a syntax error in it is reported before a
        // missing argument.
        if (index >= arguments.size()) {
            throw Exception("Format: placeholder {" + std::to_string(index) + "} but " +
                            std::to_string(arguments.size()) + " argument(s) given, in \"" +
                            std::string(pattern) + "\"");
        }
        const Argument& argument = arguments[index];
        if (width == 0) {
            argument.append(out, argument.value, format);
            continue;
        }
        std::string text;
        argument.append(text, argument.value, format);
        // The width is a minimum counted in bytes: "abc" in width 6 gets 3 spaces, while text
        // longer than the width stays whole. The comparison keeps the unsigned subtraction from
        // wrapping.
        size_t pad = static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
        if (!leftAligned) out.append(pad, ' ');
        out += text;
        if (leftAligned) out.append(pad, ' ');
    }
    return out;
}

}  // namespace format_detail
}  // namespace engine
