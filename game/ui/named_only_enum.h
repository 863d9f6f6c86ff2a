#pragma once

#include <string>
#include <typeinfo>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/guard.h"

// Field kinds for enumerations whose every stored number must name a value: the UI's composition
// table and screen lists come from data, and a number that names no composition or screen type is
// a data error at load (with the file and path) rather than a screen that silently never shows.
// An enumeration opts in beside its names:
//   template <> struct engine::detail::Codec<Kind> : NamedOnlyEnumCodec<Kind> {};
//   template <> struct engine::detail::KeyCodec<Kind> : NamedOnlyEnumKeyCodec<Kind> {};
namespace engine::detail {

template <NamedEnum E>
[[noreturn]] void FailNoValue(E value, ReadContext& ctx) {
    std::string type = TypeName(typeid(E));
    if (const size_t colon = type.rfind("::"); colon != std::string::npos) type.erase(0, colon + 2);
    ctx.Fail(std::to_string(static_cast<long long>(value)) + " names no " + type);
}

template <NamedEnum E>
struct NamedOnlyEnumCodec {
    using U = std::underlying_type_t<E>;
    static constexpr const char* kind = "enum";
    static void Read(JsonView v, E& value, ReadContext& ctx) {
        if (v.IsString()) {
            if (!EnumFromText(v.GetString(), value)) FailEnumName(v, ctx, EnumNameList<E>());
            return;
        }
        U raw{};
        Codec<U>::Read(v, raw, ctx);
        if (!EnumName(static_cast<E>(raw))) FailNoValue(static_cast<E>(raw), ctx);
        value = static_cast<E>(raw);
    }
    static void Write(JsonWriter& w, const E& value, WriteContext& ctx) {
        Codec<U>::Write(w, static_cast<U>(value), ctx);
    }
    static void Copy(E& d, const E& s, CopyContext&) { d = s; }
};

template <NamedEnum E>
struct NamedOnlyEnumKeyCodec {
    using U = std::underlying_type_t<E>;
    static E Read(const std::string& text, ReadContext& ctx) {
        E value{};
        if (EnumFromText(text, value)) return value;
        long long n = 0;
        if (!ParseIntegerKey(text, n)) FailKey(text, "an enum key (a number or a name)", ctx);
        value = static_cast<E>(static_cast<U>(n));
        if (!EnumName(value)) FailNoValue(value, ctx);
        return value;
    }
    static std::string Write(E key) { return std::to_string(static_cast<long long>(static_cast<U>(key))); }
};

}  // namespace engine::detail
