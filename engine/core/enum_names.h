#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Names of enumeration values, for texts, logs, keys, analytics and data.
//
// An enumeration gets its names from a function `EnumNames(E)` declared next to it, in the same
// namespace (or as a friend inside the class that declares it), found by argument-dependent lookup.
// The short way writes each value once; the names are the identifiers as written:
//
//   enum class LocationKey : int { LOCATION_1 = 1, LOCATION_2 = 2 };
//   ENGINE_ENUM_NAMES(LocationKey, LOCATION_1, LOCATION_2)
//
//   class Enemy { public: enum class State { Idle, Run }; ENGINE_ENUM_NAMES_FRIEND(State, Idle, Run) };
//
// The long way, where a name must differ from its identifier:
//
//   inline std::span<const engine::EnumEntry<Kind>> EnumNames(Kind) {
//       static constexpr engine::EnumEntry<Kind> names[] = {{Kind::Null, "NULL"}, {Kind::One, "One"}};
//       return names;
//   }
//
// Declare it right after the enumeration, before any code formats or reflects the type. The list
// order is the order EnumValues gives; where two entries share a value, the first names it.

namespace engine {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

// Every named value, in declaration order.
template <NamedEnum E>
std::span<const EnumEntry<E>> EnumValues() {
    return EnumNames(E{});
}

// The name of a value, or nothing for a value the table does not name.
template <NamedEnum E>
std::optional<std::string_view> EnumName(E value) {
    for (const auto& entry : EnumValues<E>())
        if (entry.value == value) return entry.name;
    return std::nullopt;
}

// The value of a name (exact, case-sensitive), or nothing.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumValues<E>())
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The name, or the number for a value without one ("LOCATION_1", "7").
template <NamedEnum E>
std::string EnumToString(E value) {
    if (auto name = EnumName(value)) return std::string(*name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

namespace enum_detail {

// Splits the stringised value list "A, B ,C" into names; the literal outlives every view.
std::vector<std::string_view> SplitNames(std::string_view list);

template <class E>
std::vector<EnumEntry<E>> MakeTable(std::string_view list, std::initializer_list<E> values) {
    std::vector<std::string_view> names = SplitNames(list);
    std::vector<EnumEntry<E>> table;
    table.reserve(values.size());
    size_t i = 0;
    for (E value : values) table.push_back({value, i < names.size() ? names[i++] : std::string_view{}});
    return table;
}

}  // namespace enum_detail
}  // namespace engine

#define ENGINE_ENUM_NAMES(Type, ...)                                             \
    inline std::span<const ::engine::EnumEntry<Type>> EnumNames(Type) {          \
        using enum Type;                                                         \
        static const std::vector<::engine::EnumEntry<Type>> table =              \
            ::engine::enum_detail::MakeTable<Type>(#__VA_ARGS__, {__VA_ARGS__}); \
        return table;                                                            \
    }

#define ENGINE_ENUM_NAMES_FRIEND(Type, ...) friend ENGINE_ENUM_NAMES(Type, __VA_ARGS__)
