#include "engine/assets/json_view.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/exception.h"

namespace engine {

using nlohmann::json;

JsonView::Type JsonView::type() const {
    switch (value_->type()) {
        case json::value_t::null:
            return Type::Null;
        case json::value_t::boolean:
            return Type::Bool;
        case json::value_t::number_integer:
            return Type::Integer;
        case json::value_t::number_unsigned:
            return Type::Unsigned;
        case json::value_t::number_float:
            return Type::Float;
        case json::value_t::string:
            return Type::String;
        case json::value_t::array:
            return Type::Array;
        case json::value_t::object:
            return Type::Object;
        default:
            return Type::Null;
    }
}

bool JsonView::IsInteger() const {
    return value_->is_number_integer();
}
bool JsonView::IsNumber() const {
    return value_->is_number();
}
bool JsonView::GetBool() const {
    return value_->get<bool>();
}
int64_t JsonView::GetInt() const {
    return value_->get<int64_t>();
}
uint64_t JsonView::GetUnsigned() const {
    return value_->get<uint64_t>();
}
double JsonView::GetDouble() const {
    return value_->get<double>();
}
const std::string& JsonView::GetString() const {
    return value_->get_ref<const std::string&>();
}

size_t JsonView::size() const {
    return value_->is_array() || value_->is_object() ? value_->size() : 0;
}
JsonView JsonView::operator[](size_t index) const {
    return JsonView((*value_)[index]);
}

std::optional<JsonView> JsonView::Find(std::string_view key) const {
    if (!value_->is_object()) return std::nullopt;
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return JsonView(*it);
}

void JsonView::ForEachMemberErased(bool (*visit)(void*, const std::string&, JsonView), void* f) const {
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (!visit(f, it.key(), JsonView(it.value()))) return;
}

std::string JsonView::Dump() const {
    return value_->dump();
}

namespace {

// The first bytes of a string, cut back to a whole UTF-8 character.
std::string_view Prefix(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return std::string_view(text).substr(0, bytes);
}

// A string's JSON text, of only as much of it as fits in what is left of `limit`.
void DescribeString(const std::string& text, std::string& out, size_t limit) {
    const size_t room = limit - out.size() + 1;
    out += json(std::string(Prefix(text, room))).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Compact text of `value`, stopping soon after `out` passes `limit`: a value of any size or depth
// costs only what is shown.
void DescribeInto(const json& value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    switch (value.type()) {
        case json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
                if (!first) out += ',';
                first = false;
                DescribeString(it.key(), out, limit);
                if (out.size() > limit) break;
                out += ':';
                DescribeInto(it.value(), out, limit);
            }
            out += '}';
            break;
        }
        case json::value_t::array: {
            out += '[';
            bool first = true;
            for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
                if (!first) out += ',';
                first = false;
                DescribeInto(*it, out, limit);
            }
            out += ']';
            break;
        }
        case json::value_t::string:
            DescribeString(value.get_ref<const std::string&>(), out, limit);
            break;
        default:
            out += value.dump();
    }
}

}  // namespace

std::string JsonView::Describe(size_t limit) const {
    std::string text;
    DescribeInto(*value_, text, limit);
    if (text.size() > limit) text = std::string(Prefix(text, limit)) + "...";
    return text;
}

namespace {

// nlohmann prefixes "[json.exception.parse_error.101] parse error at line 1, column 2: ".
std::string CleanParseError(const std::string& what) {
    std::string text = what;
    if (size_t close = text.find("] "); text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        text = text.substr(close + 2);
    if (text.rfind("parse error at ", 0) == 0) text = text.substr(15);
    return text;
}

// Builds the document in one pass over the text. nlohmann's own callback parser rescans a
// container's elements each time one of them ends, which makes a long list of records take
// quadratic time; this one does constant work per value, and catches what nlohmann would let
// through: a repeated key (it keeps the last one silently) and nesting deep enough to overflow
// the stack of every recursive reader after it.
class DocumentBuilder {
public:
    DocumentBuilder(json& root, const std::string& name) : root_(root), name_(name) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
    bool string(json::string_t& v) { return Add(std::move(v)); }
    bool binary(json::binary_t&) { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& k) {
        Level& level = open_.back();
        if (level.value->contains(k)) {
            open_.pop_back();  // the path names the object that holds the key
            const std::string path = Path();
            return Fail((path.empty() ? "" : path + ": ") + "duplicate key \"" + k + "\"");
        }
        level.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        throw Exception(name_ + ": " + CleanParseError(e.what()));
    }

private:
    struct Level {
        json* value;
        std::string key;  // the member being read, in an object
    };

    template <class V>
    json* Place(V&& v) {
        if (open_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        Level& level = open_.back();
        if (level.value->is_array()) {
            level.value->push_back(json(std::forward<V>(v)));
            return &level.value->back();
        }
        json& member = (*level.value)[level.key];
        member = json(std::forward<V>(v));
        return &member;
    }
    template <class V>
    bool Add(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }

    bool Open(json::value_t type) {
        json* container = Place(type);
        if (open_.size() >= JsonDocument::kMaxDepth) {
            const std::string path = Path();
            return Fail((path.empty() ? "" : path + ": ") + "nested deeper than " +
                        std::to_string(JsonDocument::kMaxDepth) + " levels");
        }
        open_.push_back({container, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    // Where the parser is: "components[2].speed", cut short when it is long.
    std::string Path() const {
        constexpr size_t kShown = 80;
        std::string path;
        for (size_t i = 0; i < open_.size() && path.size() <= kShown; ++i) {
            const Level& level = open_[i];
            // Every open container is reading its last element or member.
            if (level.value->is_array()) {
                path += "[" + std::to_string(level.value->size() - 1) + "]";
            } else {
                if (!path.empty()) path += '.';
                path += level.key;
            }
        }
        if (path.size() > kShown) path = path.substr(0, kShown) + "...";
        return path;
    }

    bool Fail(const std::string& what) { throw Exception(name_ + ": " + what); }

    json& root_;
    const std::string& name_;
    std::vector<Level> open_;
};

}  // namespace

JsonDocument::JsonDocument() : value_(std::make_unique<json>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::Parse(std::string_view text, const std::string& name) {
    JsonDocument doc;
    DocumentBuilder builder(*doc.value_, name);
    json::sax_parse(text.begin(), text.end(), &builder);
    return doc;
}

JsonDocument JsonDocument::ParseFile(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Exception(name + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), name);
}

}  // namespace engine
