#pragma once

#include <algorithm>
#include <array>
#include <glm/fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/enum_names.h"
#include "engine/core/number_format.h"

// Format("Level {0}: {1:00} of {2}", key, n, total) fills numbered placeholders the way the
// game's texts, keys and log lines were written for:
//   {index}, {index:format}, {index,width} and {index,width:format} (negative width: left-aligned);
//   "{{" and "}}" are literal braces. A placeholder may repeat or skip arguments.
// Arguments:
//   integers   decimal; the format is a numeric one (number_format.h): {0:00}, {0:D2}, {0:N0}
//   float, double  the shortest text that reads back (3, 0.3, 2.5, 1E-07); numeric formats too
//   bool       "True" / "False"
//   char       the character
//   strings    as they are (std::string, std::string_view, const char*; a null pointer is "")
//   enums      the name from EnumNames (enum_names.h), or the number for an unnamed value;
//              format "D" gives the number
//   other types  through FormatValue found by argument-dependent lookup, declared next to the type:
//                  std::string FormatValue(const T& value, std::string_view format);
//              (or FormatValue(const T&) where a format means nothing to the type)
// A malformed placeholder, an index past the arguments or a format the value does not take throws
// engine::Exception naming the pattern.

namespace engine {

// Vectors as "(1.00, 2.00, 3.00)": each component in the given numeric format, default F2.
std::string FormatValue(const glm::vec2& v, std::string_view format = {});
std::string FormatValue(const glm::vec3& v, std::string_view format = {});
std::string FormatValue(const glm::vec4& v, std::string_view format = {});
// Integer vectors as "(1, 2)".
std::string FormatValue(const glm::ivec2& v, std::string_view format = {});
std::string FormatValue(const glm::ivec3& v, std::string_view format = {});
// Rotations as "(x, y, z, w)", default F5.
std::string FormatValue(const glm::quat& q, std::string_view format = {});

namespace format_detail {

template <class T>
concept HasFormatValueWithFormat = requires(const T& v, std::string_view f) {
    { FormatValue(v, f) } -> std::convertible_to<std::string>;
};

template <class T>
concept HasFormatValue = requires(const T& v) {
    { FormatValue(v) } -> std::convertible_to<std::string>;
};

template <class T>
inline constexpr bool kUnsupported = false;

void AppendEnum(std::string& out, std::optional<std::string_view> name, long long number,
                std::string_view format);

template <class T>
void Append(std::string& out, const T& value, std::string_view format) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        out += value;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>,
                      "engine::Format: declare EnumNames for this enumeration (engine/core/enum_names.h)");
        AppendEnum(out, EnumName(value), static_cast<long long>(value), format);
    } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        out += FormatNumber(value, format);
    } else if constexpr (std::is_same_v<T, long double>) {
        out += FormatNumber(static_cast<double>(value), format);
    } else if constexpr (std::is_array_v<T> &&
                         std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
        // A char array is text up to its first NUL (a string literal's end), never past the array.
        out.append(value, std::find(value, value + std::extent_v<T>, '\0'));
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (value) out += value;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (HasFormatValueWithFormat<T>) {
        out += FormatValue(value, format);
    } else if constexpr (HasFormatValue<T>) {
        out += FormatValue(value);
    } else {
        static_assert(kUnsupported<T>,
                      "engine::Format: no text form for this type; declare FormatValue next to it");
    }
}

struct Argument {
    const void* value;
    void (*append)(std::string& out, const void* value, std::string_view format);
};

template <class T>
void AppendErased(std::string& out, const void* value, std::string_view format) {
    Append<T>(out, *static_cast<const T*>(value), format);
}

std::string FormatArguments(std::string_view pattern, std::span<const Argument> arguments);

}  // namespace format_detail

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<format_detail::Argument, sizeof...(Args)> arguments{
        {{static_cast<const void*>(&args), &format_detail::AppendErased<Args>}...}};
    return format_detail::FormatArguments(pattern, arguments);
}

// The text of one value as a placeholder without a format shows it.
template <class T>
std::string ToText(const T& value) {
    std::string out;
    format_detail::Append<T>(out, value, {});
    return out;
}

}  // namespace engine
