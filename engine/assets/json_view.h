#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonDocument;
class JsonView;

namespace detail {

// The quick parse Parse tries first: true with the value in `out` when the text is well formed
// JSON that Parse would take as it is (no repeated key, within the depth), else false with `out`
// in no useful state. Parse then reads the text again the slow way, which names the fault.
bool ParseWellFormedJson(std::string_view text, JsonDocument& out);

// One value of a parsed document. A container's elements (an object's members, each with its
// key, in key order) lie next to each other in the document's node list.
struct JsonNode {
    const std::string* key = nullptr;  // set on an object's members
    union {
        bool b;
        int64_t i;
        uint64_t u;
        double d;
        const std::string* s;
        const JsonNode* first;  // a container's first element
        size_t firstIndex;      // the same while the document is being built
    };
    uint32_t count = 0;  // a container's elements
    uint8_t type = 0;    // a JsonView::Type
};

}  // namespace detail

// A read-only look at one parsed JSON value. Field readers take these so that no JSON library's
// header reaches every file that declares a Reflect.
class JsonView {
public:
    enum class Type : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    explicit JsonView(const detail::JsonNode& node) : node_(&node) {}

    Type type() const { return static_cast<Type>(node_->type); }
    bool IsNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::Bool; }
    bool IsString() const { return type() == Type::String; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }
    // Integer or Unsigned: a number written without a fraction or exponent.
    bool IsInteger() const { return type() == Type::Integer || type() == Type::Unsigned; }
    bool IsNumber() const { return IsInteger() || type() == Type::Float; }

    // A number of another kind converts (as a cast would); any other kind throws.
    bool GetBool() const;
    int64_t GetInt() const;
    uint64_t GetUnsigned() const;
    double GetDouble() const;
    const std::string& GetString() const;

    // Elements of an array, members of an object.
    size_t size() const { return IsArray() || IsObject() ? node_->count : 0; }
    JsonView operator[](size_t index) const { return JsonView(node_->first[index]); }
    std::optional<JsonView> Find(std::string_view key) const;
    // Visits members in key order until the visitor returns false.
    template <class F>
    void ForEachMember(F&& visit) const {
        if (!IsObject()) return;
        for (const detail::JsonNode *m = node_->first, *end = m + node_->count; m != end; ++m)
            if (!visit(*m->key, JsonView(*m))) return;
    }

    // Compact text, cut at `limit` characters with "..." (for error messages); only the part shown
    // is ever written out, however large the value.
    std::string Describe(size_t limit = 40) const;
    // Compact text of the whole value.
    std::string Dump() const;

private:
    const detail::JsonNode* node_;
};

// Parsed JSON text that owns its values. Parsing rejects duplicate keys, which nlohmann would
// otherwise resolve silently by keeping the last one.
class JsonDocument {
public:
    // Deeper nesting is refused: readers of the document recurse once per level.
    static constexpr size_t kMaxDepth = 512;

    // A document holding null.
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Linear in the text. Throws engine::Exception "<name>: <path>: duplicate key "k"",
    // "<name>: <path>: nested deeper than 512 levels" or "<name>: line 3, column 5: ...".
    static JsonDocument Parse(std::string_view text, const std::string& name);
    // Reads a file; a missing or unreadable file throws naming it.
    static JsonDocument ParseFile(const std::string& path, const std::string& name);
    // A document of its own holding a copy of the value.
    static JsonDocument Copy(JsonView value);

    JsonView root() const;

    struct Storage;

private:
    friend bool detail::ParseWellFormedJson(std::string_view, JsonDocument&);
    std::unique_ptr<Storage> storage_;
};

namespace detail {
// The value as nlohmann holds it (for the tests and for messages that show a value).
nlohmann::json ToNlohmann(JsonView value);
}  // namespace detail

}  // namespace engine
