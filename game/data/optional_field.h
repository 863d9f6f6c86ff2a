#pragma once

#include <optional>

#include "engine/assets/fields.h"

// std::optional fields for data: null (or the field left out) is absent, anything else is the
// value. The skins of an enemy's health band tell an absent list from an empty one. This belongs
// with the asset module's field kinds and should move there.
namespace engine::detail {

template <class T>
struct Codec<std::optional<T>> {
    static constexpr const char* kind = "optional";
    static void Read(JsonView v, std::optional<T>& value, ReadContext& ctx) {
        if (v.IsNull()) {
            value.reset();
            return;
        }
        value.emplace();
        Codec<T>::Read(v, *value, ctx);
    }
    static void Write(JsonWriter& w, const std::optional<T>& value, WriteContext& ctx) {
        if (value)
            Codec<T>::Write(w, *value, ctx);
        else
            w.Null();
    }
    static void Copy(std::optional<T>& d, const std::optional<T>& s, CopyContext& ctx) {
        if (!s) {
            d.reset();
            return;
        }
        d.emplace();
        Codec<T>::Copy(*d, *s, ctx);
    }
};

}  // namespace engine::detail
