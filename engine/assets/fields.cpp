/*
 * Moves records between memory and JSON, and from one object to another, by running a type's
 * Reflect against a visitor that reads, writes, copies or just gathers names. Reflect calls back
 * into the visitor's Field once per listed member, and the FieldOps passed along do the work for
 * that member's type. The rest reads and writes the kinds with their own JSON forms, such as
 * masks, rotations, colours and curves, and words the errors. Read failures go through the
 * ReadContext, whose path is kept right by a Step around each nested value.
 */
#include "engine/assets/fields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "engine/core/exception.h"
#include "engine/math/quaternion.h"

namespace engine::detail {

namespace {

// Reflect functions whose listed names were found free of repeats in a strict read: a type's
// Reflect lists the same names every time, so the check runs once per type.
std::unordered_set<ReflectFn>& CheckedReflects() {
    static std::unordered_set<ReflectFn> checked;
    return checked;
}

// Looks up each listed field in one JSON object and counts the hits, so that ReadRecord can tell
// whether members were left over. A field with no member in the data keeps the value it had.
class RecordReader : public Fields {
public:
    RecordReader(JsonView object, ReadContext& ctx, std::initializer_list<std::string_view> reserved,
                 size_t reservedPresent, bool checkRepeats)
        : object_(object),
          ctx_(ctx),
          reserved_(reserved),
          unread_(object.size() - reservedPresent),
          checkRepeats_(checkRepeats) {}
    void Field(std::string_view name, void* value, const FieldOps& ops) override {
        // Once per Reflect: names are the Reflect's literals, which outlive the read.
        if (checkRepeats_) {
            // Thrown without file or path, because the repeat lies in the type's Reflect and not
            // in the data being read.
            if (Declared(name)) throw Exception("Reflect lists \"" + std::string(name) + "\" twice");
            declared_.push_back(name);
        }
        // In a strict read no name repeats, so once every member is read no later field can match
        // one (a field named like a reserved member is looked up all the same).
        if (ctx_.strict && unread_ == 0 && !IsReserved(name)) return;
        auto member = object_.Find(name);
        if (!member) return;
        ++matched_;
        // Reserved members were left out of the starting count, so counting one down here would
        // take the unsigned counter below zero.
        if (!IsReserved(name)) --unread_;
        ReadContext::Step step(ctx_, name);
        ops.read(*member, value, ctx_);
    }
    ReadContext* reading() override { return &ctx_; }
    size_t matched() const { return matched_; }

private:
    bool Declared(std::string_view key) const {
        for (auto d : declared_)
            if (d == key) return true;
        return false;
    }
    bool IsReserved(std::string_view name) const {
        for (auto r : reserved_)
            if (r == name) return true;
        return false;
    }

    JsonView object_;
    ReadContext& ctx_;
    // Does not own its names: the array belongs to the ReadRecord call, so a reader must not
    // outlive that call.
    std::initializer_list<std::string_view> reserved_;
    size_t matched_ = 0;
    size_t unread_;  // members no field has read yet, the reserved ones left out
    bool checkRepeats_;
    std::vector<std::string_view> declared_;
};

// The names a Reflect declares, without reading or running its checks (reading() is null).
class NameCollector : public Fields {
public:
    void Field(std::string_view name, void*, const FieldOps&) override { names.push_back(name); }
    bool Declared(std::string_view key) const {
        for (auto n : names)
            if (n == key) return true;
        return false;
    }
    std::vector<std::string_view> names;
};

// Writes the listed fields in Reflect order into an object the caller has already opened and will
// close.
class RecordWriter : public Fields {
public:
    RecordWriter(JsonWriter& w, WriteContext& ctx) : w_(w), ctx_(ctx) {}
    void Field(std::string_view name, void* value, const FieldOps& ops) override {
        w_.Key(name);
        ops.write(w_, value, ctx_);
    }

private:
    JsonWriter& w_;
    WriteContext& ctx_;
};

// Reflect runs on the target only, and the source's field is found by distance. With a target at
// address 1000 and a field at 1016, the offset is 16 and the value comes from source + 16. Both
// objects must therefore have the same type.
class RecordCopier : public Fields {
public:
    RecordCopier(void* target, const void* source, size_t size, CopyContext& ctx)
        : target_(static_cast<char*>(target)),
          source_(static_cast<const char*>(source)),
          size_(size),
          ctx_(ctx) {}
    void Field(std::string_view name, void* value, const FieldOps& ops) override {
        // Signed, so that a field lying before the object shows as a negative offset and is
        // refused.
        const auto offset = static_cast<char*>(value) - target_;
        // The copy finds the source's field at the target's offset: only members qualify.
        if (offset < 0 || static_cast<size_t>(offset) >= size_)
            throw Exception("Reflect lists \"" + std::string(name) +
                            "\", which is not a member of the object");
        ops.copy(value, source_ + offset, ctx_);
    }

private:
    char* target_;
    const char* source_;
    size_t size_;
    CopyContext& ctx_;
};

}  // namespace

// Fills the object first and looks for unknown members afterwards, so a strict read that fails on
// one leaves the fields already read changed. Reserved names are counted only when present. For
// {"type": "Wait", "seconds": 2} with "type" reserved, one member is left to read; once "seconds"
// is matched, 1 + 1 equals the size of 2 and the read is done.
void ReadRecord(JsonView value, void* object, ReflectFn reflect, ReadContext& ctx, std::string_view typeName,
                std::initializer_list<std::string_view> reserved) {
    size_t reservedPresent = 0;
    for (auto key : reserved)
        if (value.Find(key)) ++reservedPresent;
    const bool checkRepeats = ctx.strict && !CheckedReflects().contains(reflect);
    RecordReader reader(value, ctx, reserved, reservedPresent, checkRepeats);
    reflect(object, reader);
    // Reached only when Reflect returned, so a type whose read threw halfway has its names checked
    // again next time.
    if (checkRepeats) CheckedReflects().insert(reflect);
    if (!ctx.strict || reader.matched() + reservedPresent == value.size()) return;
    // A member no field read: the first one in key order is named.
    NameCollector declared;
    // Second run of Reflect on the same object, made only when the counts differ; it gathers names
    // and leaves the values as read.
    reflect(object, declared);
    value.ForEachMember([&](const std::string& key, JsonView) {
        for (auto r : reserved)
            if (r == key) return true;
        if (declared.Declared(key)) return true;
        ReadContext::Step step(ctx, key);
        ctx.Fail(typeName.empty() ? "unknown field" : "unknown field of " + std::string(typeName));
    });
}

void WriteRecordFields(JsonWriter& w, void* object, ReflectFn reflect, WriteContext& ctx) {
    RecordWriter writer(w, ctx);
    reflect(object, writer);
}

// Members that Reflect does not list are left as they are in the target.
void CopyRecord(void* target, const void* source, size_t size, ReflectFn reflect, CopyContext& ctx) {
    RecordCopier copier(target, source, size, ctx);
    reflect(target, copier);
}

// The bounds come as long double so that one function serves signed and unsigned types. A high
// bound past the signed range is printed as the largest unsigned long long, since a cast to long
// long could not hold it.
void FailIntegerRange(JsonView v, ReadContext& ctx, long double low, long double high) {
    std::ostringstream text;
    text << "an integer from " << static_cast<long long>(low) << " to ";
    if (high > static_cast<long double>(std::numeric_limits<long long>::max()))
        text << std::numeric_limits<unsigned long long>::max();
    else
        text << static_cast<long long>(high);
    ctx.Expected(text.str(), v);
}

// The three special strings return before the range check, so an infinity can be asked for by
// name. With `single` set, a finite number that would turn infinite as a float is refused: 1e39
// fits a double but not a float. Any other string fails as not a number.
double ReadReal(JsonView v, ReadContext& ctx, bool single) {
    if (v.IsString()) {
        const std::string& s = v.GetString();
        if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    if (!v.IsNumber()) ctx.Expected("a number", v);
    const double d = v.GetDouble();
    if (single && std::isfinite(d) && std::isinf(static_cast<float>(d)))
        ctx.Expected("a number within the range of a float", v);
    return d;
}

// Lists at most 12 names: an enum with 14 shows the first 12 and then ", ...".
void FailEnumName(JsonView v, ReadContext& ctx, const std::vector<std::string_view>& names) {
    if (names.empty()) ctx.Expected("a number (this enum has no names)", v);
    std::string list;
    for (size_t i = 0; i < names.size() && i < 12; ++i) list += (i ? ", " : "") + std::string(names[i]);
    if (names.size() > 12) list += ", ...";
    ctx.Expected("a number or one of " + list, v);
}

// A number is taken as the mask itself, a name sets one bit, and a list joins the bits of its
// names. Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing and an empty list gives 0.
void Codec<LayerMask>::Read(JsonView v, LayerMask& value, ReadContext& ctx) {
    const auto layerOf = [&ctx](JsonView name) {
        if (!name.IsString()) ctx.Expected("a layer name", name);
        const int layer = LayerMask::NameToLayer(name.GetString());
        if (layer < 0) ctx.Expected("the name of a layer", name);
        return 1 << layer;
    };
    if (v.IsInteger()) {
        Codec<int>::Read(v, value.value, ctx);
    } else if (v.IsString()) {
        value.value = layerOf(v);
    } else if (v.IsArray()) {
        int mask = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            ReadContext::Step step(ctx, i);
            mask |= layerOf(v[i]);
        }
        // Stored only after the whole list has been resolved, so a bad name leaves the old mask in
        // place.
        value.value = mask;
    } else {
        ctx.Expected("a layer name, a list of layer names or a mask number", v);
    }
}

// Writes layer names when every set bit has one, else the whole mask as a number, so that no bit
// is lost. A mask of 9 becomes two names, or the number 9 if layer 3 has no name. A mask of 0
// becomes an empty list, which reads back as 0.
void Codec<LayerMask>::Write(JsonWriter& w, const LayerMask& value, WriteContext&) {
    std::vector<std::string> names;
    for (int layer = 0; layer < 32; ++layer) {
        if (!(value.value & (1 << layer))) continue;
        std::string name = LayerMask::LayerToName(layer);
        if (name.empty()) {
            // Possible only because nothing has been written yet: the names are gathered first and
            // the array is opened after the loop.
            w.Int(value.value);
            return;
        }
        names.push_back(std::move(name));
    }
    w.BeginArray();
    for (const std::string& name : names) w.String(name);
    w.EndArray();
}

// An empty `what` gives a general text with the count; otherwise the caller's wording is used.
void ExpectArrayOf(JsonView v, size_t count, std::string_view what, ReadContext& ctx) {
    if (v.IsArray() && v.size() == count) return;
    std::string text = what.empty() ? "a list of " + std::to_string(count) + " elements" : std::string(what);
    ctx.Expected(text, v);
}

// The number of elements picks the meaning: three are Euler degrees, four are the components with
// w last. [0, 0, 0, 1] becomes Quaternion(1, 0, 0, 0), the identity.
void ReadQuaternion(JsonView v, Quaternion& value, ReadContext& ctx) {
    if (!v.IsArray() || (v.size() != 3 && v.size() != 4))
        ctx.Expected("[x, y, z, w] or Euler degrees [x, y, z]", v);
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        ReadContext::Step step(ctx, i);
        c[i] = static_cast<float>(ReadReal(v[i], ctx, true));
    }
    if (v.size() == 3)
        value = Euler(Vector3(c[0], c[1], c[2]));
    else
        value = Quaternion(c[3], c[0], c[1], c[2]);  // glm takes w first
}

void ReadColor(JsonView v, Color& value, ReadContext& ctx) {
    if (v.IsString()) {
        auto parsed = ParseHtmlColor(v.GetString());
        if (!parsed) ctx.Expected("a colour [r, g, b, a] or \"#RRGGBB\"", v);
        value = *parsed;
        return;
    }
    if (!v.IsArray() || (v.size() != 3 && v.size() != 4)) ctx.Expected("a colour [r, g, b, a]", v);
    // Alpha starts at 1, so three numbers give an opaque colour. Components are not clamped here:
    // [2, 0, 0] is passed on as 2, 0, 0, 1.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        ReadContext::Step step(ctx, i);
        c[i] = static_cast<float>(ReadReal(v[i], ctx, true));
    }
    value = Color(c[0], c[1], c[2], c[3]);
}

// Keys are handed over in the order of the data, and the old curve is replaced only once every key
// has been read.
void ReadCurve(JsonView v, AnimationCurve& value, ReadContext& ctx) {
    if (!v.IsArray()) ctx.Expected("a list of keys [time, value(, inTangent, outTangent)]", v);
    std::vector<Keyframe> keys;
    keys.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        ReadContext::Step step(ctx, i);
        JsonView k = v[i];
        if (!k.IsArray() || (k.size() != 2 && k.size() != 4))
            ctx.Expected("a key [time, value] or [time, value, inTangent, outTangent]", k);
        // A key of two numbers keeps zero tangents: [0.5, 2] gives time 0.5, value 2 and both
        // tangents 0.
        float f[4] = {0, 0, 0, 0};
        for (size_t j = 0; j < k.size(); ++j) {
            ReadContext::Step at(ctx, j);
            f[j] = static_cast<float>(ReadReal(k[j], ctx, true));
        }
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    value = AnimationCurve(std::move(keys));
}

void WriteCurve(JsonWriter& w, const AnimationCurve& value) {
    w.BeginArray();
    for (const Keyframe& k : value.keys()) {
        w.BeginArray();
        w.Float(k.time);
        w.Float(k.value);
        // ReadCurve takes two or four numbers, never three, so one tangent that is not zero brings
        // both along. Leaving out two zeros loses nothing, as they read back as zeros.
        if (k.inTangent != 0 || k.outTangent != 0) {
            w.Float(k.inTangent);
            w.Float(k.outTangent);
        }
        w.EndArray();
    }
    w.EndArray();
}

// The whole text must be one decimal integer in range: "-3" passes, while "", "+5", " 5" and "12a"
// do not. Use `out` only when the result is true, since "12a" stores 12 before it is refused.
bool ParseIntegerKey(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Map keys arrive as plain text and not as a JsonView, so the message is put together here instead
// of in Expected.
void FailKey(const std::string& text, std::string_view what, ReadContext& ctx) {
    ctx.Fail("expected " + std::string(what) + ", got \"" + text + "\"");
}

// Shows up to 12 known types, and drops the bracketed list when there are none.
void FailUnknownType(JsonView type, ReadContext& ctx, const std::vector<std::string>& known) {
    std::string list;
    for (size_t i = 0; i < known.size() && i < 12; ++i) list += (i ? ", " : "") + known[i];
    if (known.size() > 12) list += ", ...";
    ctx.Fail("unknown type " + type.Describe() + (known.empty() ? "" : " (known: " + list + ")"));
}

// The text must not be empty, and its first character is dropped unchecked. "#Body/Head:Animator"
// gives "Body/Head" and "Animator"; without a colon the type is empty. Both results are views into
// the text and must not outlive it.
void SplitReference(std::string_view text, std::string_view& path, std::string_view& type) {
    text.remove_prefix(1);  // '#'
    // The last colon splits, so earlier ones stay in the path: "#A:B:C" gives "A:B" and "C".
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        path = text;
        type = {};
    } else {
        path = text.substr(0, colon);
        type = text.substr(colon + 1);
    }
}

// Takes the reference's path as `at`, because ctx.Path() tells only where the read stands at the
// moment of the call. A null `found` is reported as "nothing".
void FailReferenceType(const std::string& text, const Object* found, const std::type_info& wanted,
                       ReadContext& ctx, const std::string& at) {
    std::string what = found ? Describe(*found) : "nothing";
    ctx.FailAt(at, "\"" + text + "\" is " + what + ", not a " + TypeName(wanted));
}

}  // namespace engine::detail
