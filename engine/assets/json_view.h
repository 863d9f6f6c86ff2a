#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A read-only look at one parsed JSON value. Field readers take these so that nlohmann's header
// stays out of every file that declares a Reflect.
class JsonView {
public:
    enum class Type { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    explicit JsonView(const nlohmann::json& value) : value_(&value) {}

    Type type() const;
    bool IsNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::Bool; }
    bool IsString() const { return type() == Type::String; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }
    // Integer or Unsigned: a number written without a fraction or exponent.
    bool IsInteger() const;
    bool IsNumber() const;

    bool GetBool() const;
    int64_t GetInt() const;  // Integer or Unsigned that fits
    uint64_t GetUnsigned() const;
    double GetDouble() const;
    const std::string& GetString() const;

    // Elements of an array, members of an object.
    size_t size() const;
    JsonView operator[](size_t index) const;
    std::optional<JsonView> Find(std::string_view key) const;
    // Visits members in key order until the visitor returns false.
    template <class F>
    void ForEachMember(F&& visit) const {
        ForEachMemberErased(
            [](void* f, const std::string& key, JsonView value) { return (*static_cast<F*>(f))(key, value); },
            &visit);
    }

    // Compact text, cut at `limit` characters with "..." (for error messages); only the part shown
    // is ever written out, however large the value.
    std::string Describe(size_t limit = 40) const;
    std::string Dump() const;
    const nlohmann::json& raw() const { return *value_; }

private:
    void ForEachMemberErased(bool (*visit)(void*, const std::string&, JsonView), void* f) const;
    const nlohmann::json* value_;
};

// Parsed JSON text that owns its values. Parsing rejects duplicate keys, which nlohmann would
// otherwise resolve silently by keeping the last one.
class JsonDocument {
public:
    // Deeper nesting is refused: readers of the document recurse once per level.
    static constexpr size_t kMaxDepth = 512;

    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Linear in the text. Throws engine::Exception "<name>: <path>: duplicate key "k"",
    // "<name>: <path>: nested deeper than 512 levels" or "<name>: line 3, column 5: ...".
    static JsonDocument Parse(std::string_view text, const std::string& name);
    // Reads a file; a missing or unreadable file throws naming it.
    static JsonDocument ParseFile(const std::string& path, const std::string& name);

    JsonView root() const { return JsonView(*value_); }

private:
    std::unique_ptr<nlohmann::json> value_;
};

namespace detail {
// The quick parse Parse tries first: true with the value in `out` when the text is well formed
// JSON that Parse would take as it is (no repeated key, within the depth), else false with `out`
// in no useful state. Parse then reads the text again the slow way, which names the fault.
bool ParseWellFormedJson(std::string_view text, nlohmann::json& out);
}  // namespace detail

}  // namespace engine
