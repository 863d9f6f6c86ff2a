/*
 * Picks, at compile time, a Codec for a field's C++ type; OpsOf then hides that type behind
 * function pointers so that records can be handled field by field through void pointers. Codecs of
 * containers, records and smart pointers call the codec of what they hold, so a nested value is
 * walked recursively while ReadContext tracks the path for messages. "#" references are filled in
 * by deferred steps that hold the field's address, so storage must not move after it is read.
 * kPlain separates values copied by assignment from those whose references CopyContext must remap.
 * The end wraps member functions for calls by name.
 */
#pragma once

// The JSON form, copy and kind name of every field type Fields accepts. Included by fields.h.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/type_family.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/ref.h"
#include "engine/core/tags.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"

namespace engine::detail {

// Depends on T so that a static_assert using it fails only when the template is instantiated. A
// literal false could be rejected as soon as the compiler sees the template.
template <class T>
inline constexpr bool kNoCodec = false;

// The primary template: a field type Fields does not know.
template <class T>
struct Codec {
    static_assert(kNoCodec<T>,
                  "engine::Fields: this field type has no JSON form (see the kinds in fields.h)");
};

// The lambdas capture nothing, so they convert to plain function pointers. Each casts its void
// pointer back to T without a check: the caller must pass the address of exactly the T this table
// was made for.
template <class T>
const FieldOps& OpsOf() {
    // One table per T with static storage, so the returned reference stays valid and can be kept.
    static constexpr FieldOps ops{
        Codec<T>::kind,
        [](JsonView v, void* p, ReadContext& c) { Codec<T>::Read(v, *static_cast<T*>(p), c); },
        [](JsonWriter& w, const void* p, WriteContext& c) {
            Codec<T>::Write(w, *static_cast<const T*>(p), c);
        },
        [](void* d, const void* s, CopyContext& c) {
            Codec<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c);
        },
    };
    return ops;
}

// Types whose copy is a plain assignment (no references to remap, nothing to deep-copy).
template <class T>
inline constexpr bool kPlain = false;

// --- numbers, bool, text ----------------------------------------------------------------------

template <class T>
constexpr const char* IntegerKind() {
    // Goes by size and sign, not by the type's name: long is "int" where it has 4 bytes and
    // "int64" where it has 8.
    if constexpr (sizeof(T) == 1)
        return std::is_signed_v<T> ? "int8" : "uint8";
    else if constexpr (sizeof(T) == 2)
        return std::is_signed_v<T> ? "int16" : "uint16";
    else if constexpr (sizeof(T) == 4)
        return std::is_signed_v<T> ? "int" : "uint";
    else
        return std::is_signed_v<T> ? "int64" : "uint64";
}

// Read goes straight on to the cast after this call, so it has to leave by an exception for the
// range check to hold. long double lets one function take the limits of signed and unsigned types
// alike.
void FailIntegerRange(JsonView v, ReadContext& ctx, long double low, long double high);

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Codec<T> {
    static constexpr const char* kind = IntegerKind<T>();
    // Compares in 64 bits before narrowing, so an out-of-range number fails where a bare cast
    // would wrap: 300 for a uint8 exceeds 255 and is refused, while a cast would store 44.
    static void Read(JsonView v, T& value, ReadContext& ctx) {
        if (!v.IsInteger()) ctx.Expected("an integer", v);
        constexpr auto low = std::numeric_limits<T>::min();
        constexpr auto high = std::numeric_limits<T>::max();
        // Unsigned numbers get their own branch because one above the int64 maximum, such as
        // 18446744073709551615, has no int64 form yet fits a uint64 field.
        if (v.type() == JsonView::Type::Unsigned) {
            const uint64_t u = v.GetUnsigned();
            if (u > static_cast<uint64_t>(high)) FailIntegerRange(v, ctx, low, high);
            value = static_cast<T>(u);
        } else {
            const int64_t i = v.GetInt();
            if constexpr (std::is_signed_v<T>) {
                if (i < static_cast<int64_t>(low) || i > static_cast<int64_t>(high))
                    FailIntegerRange(v, ctx, low, high);
            } else {
                // The sign is tested before the cast: -1 would become 18446744073709551615, which
                // is not above the limit of a uint64 field and would pass.
                if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(high))
                    FailIntegerRange(v, ctx, low, high);
            }
            value = static_cast<T>(i);
        }
    }
    static void Write(JsonWriter& w, const T& value, WriteContext&) {
        if constexpr (std::is_signed_v<T>)
            w.Int(value);
        else
            w.Unsigned(value);
    }
    static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};
// Covers float, double and bool besides the integers; those three have codecs of their own only
// because their JSON form differs.
template <class T>
requires(std::is_arithmetic_v<T>) inline constexpr bool kPlain<T> = true;

// Numbers, and the strings "NaN", "Infinity", "-Infinity".
double ReadReal(JsonView v, ReadContext& ctx, bool single);

template <>
struct Codec<float> {
    static constexpr const char* kind = "float";
    static void Read(JsonView v, float& value, ReadContext& ctx) {
        // The flag tells ReadReal that the result ends up in a float; the cast then narrows the
        // double it returns.
        value = static_cast<float>(ReadReal(v, ctx, true));
    }
    static void Write(JsonWriter& w, const float& value, WriteContext&) { w.Float(value); }
    static void Copy(float& d, const float& s, CopyContext&) { d = s; }
};

template <>
struct Codec<double> {
    static constexpr const char* kind = "double";
    static void Read(JsonView v, double& value, ReadContext& ctx) { value = ReadReal(v, ctx, false); }
    static void Write(JsonWriter& w, const double& value, WriteContext&) { w.Double(value); }
    static void Copy(double& d, const double& s, CopyContext&) { d = s; }
};

template <>
struct Codec<bool> {
    static constexpr const char* kind = "bool";
    static void Read(JsonView v, bool& value, ReadContext& ctx) {
        // Strict: 0, 1 and the text "true" are refused, not converted.
        if (!v.IsBool()) ctx.Expected("true or false", v);
        value = v.GetBool();
    }
    static void Write(JsonWriter& w, const bool& value, WriteContext&) { w.Bool(value); }
    static void Copy(bool& d, const bool& s, CopyContext&) { d = s; }
};

template <>
struct Codec<std::string> {
    static constexpr const char* kind = "string";
    static void Read(JsonView v, std::string& value, ReadContext& ctx) {
        if (!v.IsString()) ctx.Expected("a string", v);
        value = v.GetString();
    }
    static void Write(JsonWriter& w, const std::string& value, WriteContext&) { w.String(value); }
    static void Copy(std::string& d, const std::string& s, CopyContext&) { d = s; }
};
// Assigning a string copies its characters, so the copy shares nothing. Being plain also lets
// strings be set elements and constant arguments of methods.
template <>
inline constexpr bool kPlain<std::string> = true;

// --- enums ------------------------------------------------------------------------------------

[[noreturn]] void FailEnumName(JsonView v, ReadContext& ctx, const std::vector<std::string_view>& names);

// A name of the enum's EnumNames table (engine/core/enum_names.h), exact case.
template <class E>
bool EnumFromText(std::string_view text, E& value) {
    // The test is made at compile time so that an enum without a name table still compiles; for
    // such an enum every text is refused. On failure value is left untouched.
    if constexpr (NamedEnum<E>) {
        if (auto found = EnumFromName<E>(text)) {
            value = *found;
            return true;
        }
    }
    return false;
}

// Gives the failure message its list of accepted names; it is empty for an enum without a table.
template <class E>
std::vector<std::string_view> EnumNameList() {
    std::vector<std::string_view> names;
    if constexpr (NamedEnum<E>)
        for (const auto& entry : EnumValues<E>()) names.push_back(entry.name);
    return names;
}

template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    using U = std::underlying_type_t<E>;
    static constexpr const char* kind = "enum";
    static void Read(JsonView v, E& value, ReadContext& ctx) {
        if (v.IsString()) {
            if (!EnumFromText(v.GetString(), value)) FailEnumName(v, ctx, EnumNameList<E>());
            return;
        }
        // A number that names no value stays that number: saves keep what they were given.
        U raw{};
        // A number is held only to the range of the underlying type: for an enum over uint8, 7 is
        // accepted even if no value has that number, and 300 fails.
        Codec<U>::Read(v, raw, ctx);
        value = static_cast<E>(raw);
    }
    // Writes the number even if the value was read by name, so "Name" in hand-written data comes
    // back as its number. This also works for enums without a name table.
    static void Write(JsonWriter& w, const E& value, WriteContext& ctx) {
        Codec<U>::Write(w, static_cast<U>(value), ctx);
    }
    static void Copy(E& d, const E& s, CopyContext&) { d = s; }
};
template <class E>
requires std::is_enum_v<E>
inline constexpr bool kPlain<E> = true;

// --- layer masks ------------------------------------------------------------------------------

// A layer name, a list of names (an unknown name fails) or the mask's number; written as the list
// of the names of its layers, or as the number when a layer of it has no name.
template <>
struct Codec<LayerMask> {
    static constexpr const char* kind = "layer mask";
    static void Read(JsonView v, LayerMask& value, ReadContext& ctx);
    static void Write(JsonWriter& w, const LayerMask& value, WriteContext& ctx);
    static void Copy(LayerMask& d, const LayerMask& s, CopyContext&) { d = s; }
};
template <>
inline constexpr bool kPlain<LayerMask> = true;

// --- vectors and rotations --------------------------------------------------------------------

void ExpectArrayOf(JsonView v, size_t count, std::string_view what, ReadContext& ctx);

template <glm::length_t L, class T, glm::qualifier Q>
struct Codec<glm::vec<L, T, Q>> {
    // Only float components give the plain names; any other component type gets the "Int" name of
    // its length.
    static constexpr const char* kind = std::is_same_v<T, float> ? (L == 2   ? "Vector2"
                                                                    : L == 3 ? "Vector3"
                                                                             : "Vector4")
                                                                 : (L == 2   ? "Vector2Int"
                                                                    : L == 3 ? "Vector3Int"
                                                                             : "Vector4Int");
    static void Read(JsonView v, glm::vec<L, T, Q>& value, ReadContext& ctx) {
        // The count is checked before the loop, which indexes v up to L without looking at its
        // size again.
        ExpectArrayOf(v, L, L == 2 ? "[x, y]" : L == 3 ? "[x, y, z]" : "[x, y, z, w]", ctx);
        for (glm::length_t i = 0; i < L; ++i) {
            // Puts the component's index on the path while it is read, so a bad y is reported at
            // index 1 of the vector.
            ReadContext::Step step(ctx, static_cast<size_t>(i));
            Codec<T>::Read(v[i], value[i], ctx);
        }
    }
    static void Write(JsonWriter& w, const glm::vec<L, T, Q>& value, WriteContext& ctx) {
        w.BeginArray();
        for (glm::length_t i = 0; i < L; ++i) Codec<T>::Write(w, value[i], ctx);
        w.EndArray();
    }
    static void Copy(glm::vec<L, T, Q>& d, const glm::vec<L, T, Q>& s, CopyContext&) { d = s; }
};
template <glm::length_t L, class T, glm::qualifier Q>
inline constexpr bool kPlain<glm::vec<L, T, Q>> = true;

// [x, y, z, w] as stored; [x, y, z] is read as Euler degrees (hand-written data).
void ReadQuaternion(JsonView v, Quaternion& value, ReadContext& ctx);

template <>
struct Codec<Quaternion> {
    static constexpr const char* kind = "Quaternion";
    static void Read(JsonView v, Quaternion& value, ReadContext& ctx) { ReadQuaternion(v, value, ctx); }
    // Writes four numbers even for a simple rotation: a list of three would be taken for Euler
    // degrees when read back.
    static void Write(JsonWriter& w, const Quaternion& q, WriteContext&) {
        w.BeginArray();
        w.Float(q.x);
        w.Float(q.y);
        w.Float(q.z);
        w.Float(q.w);
        w.EndArray();
    }
    static void Copy(Quaternion& d, const Quaternion& s, CopyContext&) { d = s; }
};
template <>
inline constexpr bool kPlain<Quaternion> = true;

// [r, g, b, a] (or [r, g, b] with alpha 1, or "#RRGGBB[AA]" in hand-written data).
void ReadColor(JsonView v, Color& value, ReadContext& ctx);

template <>
struct Codec<Color> {
    static constexpr const char* kind = "Color";
    static void Read(JsonView v, Color& value, ReadContext& ctx) { ReadColor(v, value, ctx); }
    // Writes alpha even when it is 1, and uses the list form because "#RRGGBB" has only 256 steps
    // per channel and would round the floats.
    static void Write(JsonWriter& w, const Color& c, WriteContext&) {
        w.BeginArray();
        w.Float(c.r);
        w.Float(c.g);
        w.Float(c.b);
        w.Float(c.a);
        w.EndArray();
    }
    static void Copy(Color& d, const Color& s, CopyContext&) { d = s; }
};
template <>
inline constexpr bool kPlain<Color> = true;

// A list of keys, each [time, value] (flat tangents) or [time, value, inTangent, outTangent].
void ReadCurve(JsonView v, AnimationCurve& value, ReadContext& ctx);
void WriteCurve(JsonWriter& w, const AnimationCurve& value);

template <>
struct Codec<AnimationCurve> {
    static constexpr const char* kind = "AnimationCurve";
    static void Read(JsonView v, AnimationCurve& value, ReadContext& ctx) { ReadCurve(v, value, ctx); }
    static void Write(JsonWriter& w, const AnimationCurve& value, WriteContext&) { WriteCurve(w, value); }
    static void Copy(AnimationCurve& d, const AnimationCurve& s, CopyContext&) { d = s; }
};
template <>
inline constexpr bool kPlain<AnimationCurve> = true;

// --- lists, arrays, dictionaries, sets --------------------------------------------------------

template <class T>
void ReadElement(JsonView v, size_t index, T& element, ReadContext& ctx) {
    // The index is on the path only for this element and what is nested in it; a failure in the
    // third element names index 2. A deferred reference inside copies the path now, because the
    // step ends with this function.
    ReadContext::Step step(ctx, index);
    Codec<T>::Read(v, element, ctx);
}

template <class T, class A>
struct Codec<std::vector<T, A>> {
    static constexpr const char* kind = "list";
    static void Read(JsonView v, std::vector<T, A>& value, ReadContext& ctx) {
        if (!v.IsArray()) ctx.Expected("a list", v);
        const size_t n = v.size();
        // Emptying first makes the elements new. resize alone would keep the first ones with their
        // earlier contents.
        value.clear();
        // Elements are read in place once the list has its size: references into them stay valid.
        value.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // vector<bool> packs its elements into bits, so value[i] is a proxy that cannot bind
            // to the bool& the codec wants. The element is read into a local and then stored.
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                ReadElement(v[i], i, b, ctx);
                value[i] = b;
            } else {
                ReadElement(v[i], i, value[i], ctx);
            }
        }
    }
    static void Write(JsonWriter& w, const std::vector<T, A>& value, WriteContext& ctx) {
        w.BeginArray();
        // An element of vector<bool> may be a proxy here too; the cast gives the codec a real
        // const bool&. For other element types it changes nothing.
        for (const auto& e : value) Codec<T>::Write(w, static_cast<const T&>(e), ctx);
        w.EndArray();
    }
    static void Copy(std::vector<T, A>& d, const std::vector<T, A>& s, CopyContext& ctx) {
        // Plain elements are copied in one assignment. Others go one by one through their codec,
        // so that references inside them are remapped by ctx. d and s must be different lists,
        // since d is emptied before s is read.
        if constexpr (kPlain<T>) {
            d = s;
        } else {
            d.clear();
            d.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i) Codec<T>::Copy(d[i], s[i], ctx);
        }
    }
};
// A list is as plain as its elements: a list of lists of floats is assigned whole, while a list of
// Ref is not.
template <class T, class A>
inline constexpr bool kPlain<std::vector<T, A>> = kPlain<T>;

template <class T, size_t N>
struct Codec<std::array<T, N>> {
    static constexpr const char* kind = "array";
    static void Read(JsonView v, std::array<T, N>& value, ReadContext& ctx) {
        // The JSON list must have exactly N elements; an array can neither grow nor keep some of
        // its old values.
        ExpectArrayOf(v, N, {}, ctx);
        for (size_t i = 0; i < N; ++i) {
            // An array cannot be cleared as a list is, so a record or pointer element is reset
            // here before it is read. Plain elements need no reset, because reading overwrites
            // them whole.
            if constexpr (!kPlain<T>) value[i] = T{};
            ReadElement(v[i], i, value[i], ctx);
        }
    }
    static void Write(JsonWriter& w, const std::array<T, N>& value, WriteContext& ctx) {
        w.BeginArray();
        for (const auto& e : value) Codec<T>::Write(w, e, ctx);
        w.EndArray();
    }
    static void Copy(std::array<T, N>& d, const std::array<T, N>& s, CopyContext& ctx) {
        for (size_t i = 0; i < N; ++i) Codec<T>::Copy(d[i], s[i], ctx);
    }
};
template <class T, size_t N>
inline constexpr bool kPlain<std::array<T, N>> = kPlain<T>;

// Dictionary keys are JSON member names: text as it is, integers and enums as their number
// (an enum's name is accepted when reading).
template <class K>
struct KeyCodec {
    static_assert(kNoCodec<K>, "engine::Fields: dictionary keys are strings, integers or enums");
};
template <>
struct KeyCodec<std::string> {
    // Text is taken as it stands, so the empty member name is a valid key.
    static std::string Read(const std::string& text, ReadContext&) { return text; }
    static std::string Write(const std::string& key) { return key; }
};
bool ParseIntegerKey(const std::string& text, long long& out);
[[noreturn]] void FailKey(const std::string& text, std::string_view what, ReadContext& ctx);
template <class K>
requires(std::is_integral_v<K> && !std::is_same_v<K, bool>) struct KeyCodec<K> {
    // Both limits are tested on the parsed long long: for uint8 keys "-1" is below 0 and "256"
    // above 255, so both fail. The upper limit is compared as unsigned because the uint64 maximum
    // would become -1 as a long long. The n > 0 test keeps negative keys out of that comparison,
    // where -5 would turn into a huge number.
    static K Read(const std::string& text, ReadContext& ctx) {
        long long n = 0;
        if (!ParseIntegerKey(text, n) || n < static_cast<long long>(std::numeric_limits<K>::min()) ||
            (n > 0 && static_cast<unsigned long long>(n) >
                          static_cast<unsigned long long>(std::numeric_limits<K>::max())))
            FailKey(text, "an integer key", ctx);
        return static_cast<K>(n);
    }
    // to_string promotes small types to int, so the uint8 key 65 is written "65" and not "A".
    static std::string Write(K key) { return std::to_string(key); }
};
template <class K>
requires std::is_enum_v<K>
struct KeyCodec<K> {
    using U = std::underlying_type_t<K>;
    // A name is tried first, then a number, so data may mix both forms. A number without a named
    // value is accepted, as it is for enum fields.
    static K Read(const std::string& text, ReadContext& ctx) {
        K value{};
        if (EnumFromText(text, value)) return value;
        long long n = 0;
        if (!ParseIntegerKey(text, n)) FailKey(text, "an enum key (a number or a name)", ctx);
        return static_cast<K>(static_cast<U>(n));
    }
    // The casts pick an integer overload of to_string, which takes no scoped enum.
    static std::string Write(K key) { return std::to_string(static_cast<long long>(static_cast<U>(key))); }
};

// Tree maps and sets iterate in key order already; hashed ones are sorted for writing.
template <class C>
inline constexpr bool kOrdered = false;
// The map's own comparator decides the order: a map with std::greater is written from the highest
// key down.
template <class K, class V, class C, class A>
inline constexpr bool kOrdered<std::map<K, V, C, A>> = true;
template <class T, class C, class A>
inline constexpr bool kOrdered<std::set<T, C, A>> = true;

template <class Map>
struct MapCodec {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    // Serves std::map and std::unordered_map alike; their Codec specialisations below only inherit
    // from this.
    static constexpr const char* kind = "map";
    static void Read(JsonView v, Map& value, ReadContext& ctx) {
        if (!v.IsObject()) ctx.Expected("an object", v);
        value.clear();
        v.ForEachMember([&](const std::string& text, JsonView member) {
            // The step carries the member's name as written, so a key that cannot be read is
            // reported under its own text.
            ReadContext::Step step(ctx, text);
            K key = KeyCodec<K>::Read(text, ctx);
            // Creates a default value under the key and reads into it in place. Both kinds of map
            // keep an element's address when more are inserted, even on a rehash, which deferred
            // references inside the value depend on.
            auto [it, fresh] = value.try_emplace(std::move(key));
            // Different texts can mean one key: for an enum, a value's name and its number do. The
            // second fails here, as it would otherwise overwrite the first silently.
            if (!fresh) ctx.Fail("names the same key as another member");
            Codec<V>::Read(member, it->second, ctx);
            return true;
        });
    }
    static void Write(JsonWriter& w, const Map& value, WriteContext& ctx) {
        // In key order, also for hashed maps, so that the text does not depend on hashing.
        std::vector<const typename Map::value_type*> entries;
        // Collects pointers, so that sorting moves neither keys nor values.
        entries.reserve(value.size());
        for (const auto& e : value) entries.push_back(&e);
        if constexpr (!kOrdered<Map>)
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        w.BeginObject();
        for (auto* e : entries) {
            w.Key(KeyCodec<K>::Write(e->first));
            Codec<V>::Write(w, e->second, ctx);
        }
        w.EndObject();
    }
    static void Copy(Map& d, const Map& s, CopyContext& ctx) {
        // Only the values matter for this choice: keys are strings, integers or enums, which hold
        // no references. In the other branch d[k] creates a default value that the codec then
        // fills.
        if constexpr (kPlain<V>) {
            d = s;
        } else {
            d.clear();
            for (const auto& [k, v] : s) Codec<V>::Copy(d[k], v, ctx);
        }
    }
};
template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> : MapCodec<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : MapCodec<std::unordered_map<K, V, H, E, A>> {};
template <class K, class V, class C, class A>
inline constexpr bool kPlain<std::map<K, V, C, A>> = kPlain<V>;
template <class K, class V, class H, class E, class A>
inline constexpr bool kPlain<std::unordered_map<K, V, H, E, A>> = kPlain<V>;

template <class Set>
struct SetCodec {
    using T = typename Set::value_type;
    // An element cannot be changed once it is in a set, so neither a deferred reference nor a
    // remapping copy could fill it in afterwards. Plain values need neither.
    static_assert(kPlain<T>, "engine::Fields: set elements are plain values (numbers, text, enums, vectors)");
    static constexpr const char* kind = "set";
    static void Read(JsonView v, Set& value, ReadContext& ctx) {
        if (!v.IsArray()) ctx.Expected("a list", v);
        value.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            // Read into a local first, because the set must know the finished value to place it.
            T element{};
            ReadElement(v[i], i, element, ctx);
            // insert reports whether the element was new: in [3, 5, 3] the last 3 is refused at
            // index 2. The step is opened again for the message because the one in ReadElement has
            // already ended.
            if (!value.insert(std::move(element)).second) {
                ReadContext::Step step(ctx, i);
                ctx.Fail("repeats an element of the set");
            }
        }
    }
    static void Write(JsonWriter& w, const Set& value, WriteContext& ctx) {
        std::vector<const T*> elements;
        elements.reserve(value.size());
        for (const auto& e : value) elements.push_back(&e);
        // A hashed set holding 5, 1 and 3 is written [1, 3, 5], so equal sets give equal text. The
        // element type needs operator< for this.
        if constexpr (!kOrdered<Set>)
            std::sort(elements.begin(), elements.end(), [](auto* a, auto* b) { return *a < *b; });
        w.BeginArray();
        for (auto* e : elements) Codec<T>::Write(w, *e, ctx);
        w.EndArray();
    }
    static void Copy(Set& d, const Set& s, CopyContext&) { d = s; }
};
template <class T, class C, class A>
struct Codec<std::set<T, C, A>> : SetCodec<std::set<T, C, A>> {};
template <class T, class H, class E, class A>
struct Codec<std::unordered_set<T, H, E, A>> : SetCodec<std::unordered_set<T, H, E, A>> {};
template <class T, class C, class A>
inline constexpr bool kPlain<std::set<T, C, A>> = true;
template <class T, class H, class E, class A>
inline constexpr bool kPlain<std::unordered_set<T, H, E, A>> = true;

// --- nested and polymorphic records -----------------------------------------------------------

template <class T>
requires(Reflectable<T> && !std::is_base_of_v<Object, T>) struct Codec<T> {
    static constexpr const char* kind = "record";
    // From here on the record is handled without its type: ReadRecord gets its address and
    // ReflectOf<T>, the function that lists its fields. Write and Copy pass the same function, so
    // one list of fields serves all three.
    static void Read(JsonView v, T& value, ReadContext& ctx) {
        if (!v.IsObject()) ctx.Expected("an object", v);
        ReadRecord(v, &value, &ReflectOf<T>, ctx);
    }
    static void Write(JsonWriter& w, const T& value, WriteContext& ctx) {
        w.BeginObject();
        // The field list is shared with reading and therefore takes a mutable pointer. Writing
        // must not change the record through it.
        WriteRecordFields(w, const_cast<T*>(&value), &ReflectOf<T>, ctx);
        w.EndObject();
    }
    static void Copy(T& d, const T& s, CopyContext& ctx) {
        CopyRecord(&d, &s, sizeof(T), &ReflectOf<T>, ctx);
    }
};

[[noreturn]] void FailUnknownType(JsonView type, ReadContext& ctx, const std::vector<std::string>& known);

// A record held by pointer: {"type": "Name", ...fields} when the base is polymorphic; the type may
// be left out where the pointer's own type is concrete. null is an empty pointer.
template <class T>
struct PointerCodec {
    using Entry = typename Family<T>::Entry;
    // Serves unique_ptr and shared_ptr. Registered kinds come from Family<T>, whose entry gives
    // the name, the way to create one and the reflect function.
    static constexpr const char* kind = "object";

    // Creates the object but reads none of its fields. entry tells the caller which field list
    // applies: it is set when "type" named a kind and stays null when a T itself was made. The
    // caller owns the raw pointer returned.
    static T* Make(JsonView v, ReadContext& ctx, const Entry*& entry) {
        entry = nullptr;
        if (auto type = v.Find("type")) {
            ReadContext::Step step(ctx, "type");
            if (!type->IsString()) ctx.Expected("a type name", *type);
            entry = Family<T>::Get().Find(type->GetString());
            // A kind that is registered but cannot be created is reported in the same way as an
            // unknown name.
            if (!entry || !entry->make) FailUnknownType(*type, ctx, Family<T>::Get().Names());
            return Family<T>::Create(*entry);
        }
        // Decided at compile time, as new T() would not compile for an abstract type or one
        // without a default constructor. For those the data must name a "type".
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            ctx.Fail("names no \"type\" (one of the kinds of " + TypeName(typeid(T)) + ")");
        } else {
            return new T();
        }
    }
    // P is the smart pointer; only reset, get, the dereference and the test for empty are used on
    // these, so both kinds fit.
    template <class P>
    static void Read(JsonView v, P& value, ReadContext& ctx) {
        if (v.IsNull()) {
            value.reset();
            return;
        }
        if (!v.IsObject()) ctx.Expected("an object", v);
        const Entry* entry = nullptr;
        // The smart pointer takes the object before its fields are read, so a failure while
        // reading does not leak it. Make runs before reset, so an unknown type leaves the old
        // object in place.
        value.reset(Make(v, ctx, entry));
        // The entry's reflect function expects the address of the derived object, which may differ
        // from that of its T base; Derived converts it. {"type"} passes on the one member that is
        // not a field of the record.
        if (entry)
            ReadRecord(v, Family<T>::Derived(*entry, value.get()), entry->reflect, ctx, entry->name,
                       {"type"});
        else
            ReadRecord(v, value.get(), &ReflectOf<T>, ctx, {}, {"type"});
    }
    template <class P>
    static void Write(JsonWriter& w, const P& value, WriteContext& ctx) {
        if (!value) {
            w.Null();
            return;
        }
        w.BeginObject();
        // For a polymorphic T this is the type of the object itself, not of the pointer, so a
        // derived kind is written with all its fields.
        const Entry* entry = Family<T>::Get().Find(typeid(*value));
        if constexpr (std::is_polymorphic_v<T>) {
            // Reached for a kind that is not registered, which has no name to write; Of throws for
            // it.
            if (!entry) entry = &Family<T>::Get().Of(*value);
            w.Key("type");
            w.String(entry->name);
        }
        if (entry)
            WriteRecordFields(w, Family<T>::Derived(*entry, value.get()), entry->reflect, ctx);
        else
            WriteRecordFields(w, value.get(), &ReflectOf<T>, ctx);
        w.EndObject();
    }
    // The copy is a new object of the source's own kind, whose fields then go through their
    // codecs. An object d held before is let go, not reused.
    template <class P>
    static void Copy(P& d, const P& s, CopyContext& ctx) {
        if (!s) {
            d.reset();
            return;
        }
        const Entry* entry = Family<T>::Get().Find(typeid(*s));
        if (entry && entry->make) {
            d.reset(Family<T>::Create(*entry));
            CopyRecord(Family<T>::Derived(*entry, d.get()), Family<T>::Derived(*entry, s.get()), entry->size,
                       entry->reflect, ctx);
        } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            // Without this test an object of an unregistered derived type would be copied as a
            // bare T and lose its other fields.
            if (typeid(*s) != typeid(T)) Family<T>::Get().Of(*s);  // throws: an unregistered kind
            d.reset(new T());
            CopyRecord(d.get(), s.get(), sizeof(T), &ReflectOf<T>, ctx);
        } else {
            Family<T>::Get().Of(*s);
        }
    }
};

template <class T, class D>
struct Codec<std::unique_ptr<T, D>> {
    static constexpr const char* kind = "object";
    static void Read(JsonView v, std::unique_ptr<T, D>& p, ReadContext& c) { PointerCodec<T>::Read(v, p, c); }
    static void Write(JsonWriter& w, const std::unique_ptr<T, D>& p, WriteContext& c) {
        PointerCodec<T>::Write(w, p, c);
    }
    static void Copy(std::unique_ptr<T, D>& d, const std::unique_ptr<T, D>& s, CopyContext& c) {
        PointerCodec<T>::Copy(d, s, c);
    }
};

// Copies are deep: a copied asset owns its records, as the original did.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static constexpr const char* kind = "object";
    static void Read(JsonView v, std::shared_ptr<T>& p, ReadContext& c) { PointerCodec<T>::Read(v, p, c); }
    static void Write(JsonWriter& w, const std::shared_ptr<T>& p, WriteContext& c) {
        PointerCodec<T>::Write(w, p, c);
    }
    // Two pointers sharing one record have a record each in the copy, because each pointer creates
    // a new object. A write and a read separate them in the same way.
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CopyContext& c) {
        PointerCodec<T>::Copy(d, s, c);
    }
};

// --- references -------------------------------------------------------------------------------

// "@path": the asset or template at that path under the asset root, loaded on first use.
Object* LoadAssetReference(std::string_view path, ReadContext& ctx);
// The text a reference is written as: "@path", "#path" (objectForm) or "#path:Type".
std::string ReferenceText(const Object* target, bool objectForm, WriteContext& ctx);
// "Body (Mover)": an object's name (a component's object's) and its type, for messages.
std::string Describe(const Object& object);
// Splits "#Body/Head:Animator" into path and type.
void SplitReference(std::string_view text, std::string_view& path, std::string_view& type);

template <class T>
Object* AsObject(T* p) {
    // A type derived from Object converts by itself. Any other T, such as an interface that
    // components implement, must be polymorphic and is cast across to the Object part of the same
    // instance, giving null if there is none.
    if constexpr (std::is_base_of_v<Object, T>)
        return p;
    else
        return dynamic_cast<Object*>(p);
}

// The T a reference names: the object itself, its component of type T, or the object of a
// component (GameObject). Null when there is none.
template <class T>
T* ConvertReference(Object* o) {
    if (!o) return nullptr;
    // A direct match wins; the conversions below are tried only if the object found is not a T
    // itself.
    if (T* t = dynamic_cast<T*>(o)) return t;
    // Lets data name either side of an object: "#Body:Animator" in a Ref<GameObject> gives the
    // animator's object, and "#Body" in a Ref<Animator> gives that object's Animator. The branches
    // are chosen at compile time.
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
        return nullptr;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
        return nullptr;
    } else if constexpr (std::is_base_of_v<Object, T>) {
        // Other objects, such as assets, have no owner or component to go through, so only the
        // direct match counts.
        return nullptr;
    } else {
        // T is not an Object here, so the component is looked up by the interface it implements.
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
        return nullptr;
    }
}

// Takes the path as an argument because a deferred step calls it after the field's own steps have
// ended, when ctx.Path() no longer names the field.
[[noreturn]] void FailReferenceType(const std::string& text, const Object* found,
                                    const std::type_info& wanted, ReadContext& ctx, const std::string& at);

template <class T>
struct Codec<Ref<T>> {
    static constexpr const char* kind = "reference";
    // For these two the text is "#path" without a type: the path alone names the object, and
    // ConvertReference gets from there to either.
    static constexpr bool objectForm = std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>;

    static void Read(JsonView v, Ref<T>& value, ReadContext& ctx) {
        // null and the empty string both mean no reference. Handling the empty string here also
        // lets the checks below look at its first character.
        if (v.IsNull() || (v.IsString() && v.GetString().empty())) {
            value = nullptr;
            return;
        }
        if (!v.IsString() || (v.GetString()[0] != '@' && v.GetString()[0] != '#'))
            ctx.Expected("a reference (\"@path\", \"#path\" or \"#path:Type\")", v);
        const std::string& text = v.GetString();
        if (text[0] == '@') {
            // Loaded at once and not deferred, since an asset lies outside the tree being read.
            // "@ui/icon" is looked up as "ui/icon".
            Object* o = LoadAssetReference(std::string_view(text).substr(1), ctx);
            T* t = ConvertReference<T>(o);
            if (!t) FailReferenceType(text, o, typeid(T), ctx, ctx.Path());
            value = Ref<T>(t);
            return;
        }
        if (!ctx.scope)
            ctx.Fail("\"#\" references point inside an object template or a scene; this file is neither");
        // The deferred step keeps the scope of this moment, whatever ctx.scope is when it runs.
        ReferenceScope* scope = ctx.scope;
        // Until the step has run the field is empty, so nothing sees the target it had before.
        value = nullptr;
        // Waits because the target may come later in the data than the reference to it. The step
        // holds the addresses of the field and of ctx, so both must stay where they are until it
        // has run. The text and the path are copied, as neither need last that long.
        ctx.Defer([&value, &ctx, scope, text, at = ctx.Path()] {
            std::string_view path, type;
            // Both views point into the step's own copy of the text, so they are valid for the
            // whole step.
            SplitReference(text, path, type);
            Object* o = nullptr;
            try {
                o = scope->Resolve(path, type);
            } catch (const Exception& e) {
                // Resolve does not know which field asked, so its message is raised again with the
                // field's path.
                ctx.FailAt(at, e.what());
            }
            T* t = ConvertReference<T>(o);
            if (!t) FailReferenceType(text, o, typeid(T), ctx, at);
            value = Ref<T>(t);
        });
    }
    static void Write(JsonWriter& w, const Ref<T>& value, WriteContext& ctx) {
        T* t = value.get();
        // get() gives null for an empty reference, which is written as null and read back as
        // empty.
        if (!t) {
            w.Null();
            return;
        }
        w.String(ReferenceText(AsObject(t), objectForm, ctx));
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, CopyContext& ctx) {
        T* t = s.get();
        // With nothing to remap the reference is copied as it is, and so is an empty one.
        if (!t || ctx.empty()) {
            d = s;
            return;
        }
        Object* o = AsObject(t);
        // Map gives back the same object when it is not part of what is copied: the reference then
        // still points to the original. For an object inside the copied tree it gives the
        // counterpart, which has to be cast back to T.
        Object* mapped = ctx.Map(o);
        d = mapped == o ? s : Ref<T>(dynamic_cast<T*>(mapped));
    }
};

// Objects are never fields by value: they are referred to with Ref<T>.
template <class T>
requires std::is_base_of_v<Object, T>
struct Codec<T> {
    static_assert(kNoCodec<T>, "engine::Fields: refer to objects with engine::Ref<T>");
};

}  // namespace engine::detail

namespace engine::detail {

// Whether a method parameter can be a constant argument bound in data.
template <class P>
inline constexpr bool kConstantArgument = kPlain<P> && !std::is_pointer_v<P>;

// Adds the ways to call a method of one parameter without the event's own arguments: with a
// constant from data and, for strings only, with a text given at the call.
template <class T, class P, class F>
void AddOneParameter(MethodInfo& info, F invoke) {
    // Only plain types qualify: value below is a local, and a deferred reference would still hold
    // its address after it is gone.
    if constexpr (kConstantArgument<P>) {
        // The JSON is read once, when the listener is bound, so a constant of the wrong type fails
        // on load and not at the call. The function returned holds its own copy and can run any
        // number of times.
        info.bindConstant = [invoke](JsonView v, ReadContext& ctx) -> std::function<void(Object&)> {
            P value{};
            Codec<P>::Read(v, value, ctx);
            return [invoke, value](Object& o) { invoke(dynamic_cast<T&>(o), value); };
        };
    }
    if constexpr (std::is_same_v<P, std::string>) {
        // A null argument calls the method with an empty string.
        info.byName = [invoke](Object& o, const std::string* arg) {
            static const std::string empty;
            invoke(dynamic_cast<T&>(o), arg ? *arg : empty);
        };
    }
}

// P are the decayed parameter types; invoke(T&, const P&...) calls the method.
template <class F, class T, class... P>
MethodInfo MakeMethodFrom(F invoke, std::string_view name) {
    static_assert(std::is_base_of_v<Object, T>,
                  "engine::Fields::Method: methods belong to objects (components, assets)");
    MethodInfo info;
    info.name = std::string(name);
    info.owner = typeid(T);
    // Built from decayed types, so a method taking const std::string& matches an event of
    // std::string. The match is exact otherwise: a method taking float is not found for an event
    // that passes int.
    info.signature = typeid(void(P...));
    info.arity = sizeof...(P);
    // Tells beforehand whether an object is a T. The calls below cast to T& and throw
    // std::bad_cast for any other object.
    info.accepts = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    using Call = std::function<void(Object&, const P&...)>;
    // The function's type is lost in info.call; the event codec's Bind casts it back to the same
    // std::function type after comparing signature. The parameter list here and the one there must
    // therefore stay alike, const P& for each argument.
    info.call = std::make_shared<const Call>(
        [invoke](Object& o, const P&... args) { invoke(dynamic_cast<T&>(o), args...); });
    // A method without parameters ignores the text passed to it.
    if constexpr (sizeof...(P) == 0)
        info.byName = [invoke](Object& o, const std::string*) { invoke(dynamic_cast<T&>(o)); };
    if constexpr (sizeof...(P) == 1) AddOneParameter<T, P...>(info, invoke);
    return info;
}

// Deduces the class and the parameters from the member pointer; only methods returning void match.
// The arguments arrive as const references, so a parameter taken by value gets a copy on each call
// and one taken by non-const reference does not compile.
template <class T, class... A>
MethodInfo MakeMethod(std::string_view name, void (T::*method)(A...)) {
    auto invoke = [method](T& t, const std::decay_t<A>&... args) { (t.*method)(args...); };
    return MakeMethodFrom<decltype(invoke), T, std::decay_t<A>...>(invoke, name);
}

// A pointer to a const method has a different type, which the overload above does not match.
template <class T, class... A>
MethodInfo MakeMethod(std::string_view name, void (T::*method)(A...) const) {
    auto invoke = [method](T& t, const std::decay_t<A>&... args) { (t.*method)(args...); };
    return MakeMethodFrom<decltype(invoke), T, std::decay_t<A>...>(invoke, name);
}

}  // namespace engine::detail
