#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/assets.h"
#include "engine/assets/fields.h"
#include "engine/assets/json_view.h"
#include "engine/assets/json_writer.h"

namespace engine {

// JSON text of any value Fields knows, as the player's save stores it: compact, records as
// objects of their fields in declaration order, enums as numbers, floats in their shortest form:
//   Json::Write(settings) == R"({"isSoundMuted":false,"isMusicMuted":true})"
class Json {
public:
    template <class T>
    static std::string Write(const T& value) {
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            return Assets::Write(value);
        } else {
            JsonWriter w;
            WriteContext ctx;
            detail::Codec<T>::Write(w, value, ctx);
            return w.Take();
        }
    }

    struct ReadOptions {
        std::string name = "json";  // names the text in messages
        bool strict = false;        // members that name no field: ignored (saves) or an error
    };
    // Fills `value` from text. A record's fields the text lacks keep their values; lists,
    // dictionaries and sets are replaced. Malformed text or a value of the wrong kind throws
    // engine::Exception "<name>: <path>: <reason>", leaving `value` partly filled.
    template <class T>
    static void Read(std::string_view text, T& value, const ReadOptions& options) {
        JsonDocument doc = JsonDocument::Parse(text, options.name);
        ReadContext ctx(options.name);
        ctx.strict = options.strict;
        detail::Codec<T>::Read(doc.root(), value, ctx);
        ctx.RunDeferred();
    }
    template <class T>
    static void Read(std::string_view text, T& value) {
        Read(text, value, ReadOptions{});
    }
    // As Read, from a value already parsed (by JsonDocument::Parse, which may have checked it).
    template <class T>
    static void ReadParsed(JsonView parsed, T& value, const ReadOptions& options) {
        ReadContext ctx(options.name);
        ctx.strict = options.strict;
        detail::Codec<T>::Read(parsed, value, ctx);
        ctx.RunDeferred();
    }
};

}  // namespace engine
