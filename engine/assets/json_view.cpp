#include "engine/assets/json_view.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/exception.h"

namespace engine {

using detail::JsonNode;
using nlohmann::json;

struct JsonDocument::Storage {
    std::vector<JsonNode> nodes;      // a container's elements together; the root last
    std::deque<std::string> strings;  // strings and keys, which never move
};

namespace {

const char* TypeName(JsonView::Type type) {
    switch (type) {
        case JsonView::Type::Null:
            return "null";
        case JsonView::Type::Bool:
            return "boolean";
        case JsonView::Type::String:
            return "string";
        case JsonView::Type::Array:
            return "array";
        case JsonView::Type::Object:
            return "object";
        default:
            return "number";
    }
}

[[noreturn]] void WrongType(const char* wanted, JsonView::Type type) {
    throw Exception(std::string("type must be ") + wanted + ", but is " + TypeName(type));
}

template <class T>
T NumberAs(const JsonNode& n, JsonView::Type type) {
    switch (type) {
        case JsonView::Type::Integer:
            return static_cast<T>(n.i);
        case JsonView::Type::Unsigned:
            return static_cast<T>(n.u);
        case JsonView::Type::Float:
            return static_cast<T>(n.d);
        case JsonView::Type::Bool:
            return static_cast<T>(n.b);
        default:
            WrongType("number", type);
    }
}

}  // namespace

bool JsonView::GetBool() const {
    if (!IsBool()) WrongType("boolean", type());
    return node_->b;
}
int64_t JsonView::GetInt() const {
    return NumberAs<int64_t>(*node_, type());
}
uint64_t JsonView::GetUnsigned() const {
    return NumberAs<uint64_t>(*node_, type());
}
double JsonView::GetDouble() const {
    return NumberAs<double>(*node_, type());
}
const std::string& JsonView::GetString() const {
    if (!IsString()) WrongType("string", type());
    return *node_->s;
}

std::optional<JsonView> JsonView::Find(std::string_view key) const {
    if (!IsObject()) return std::nullopt;
    const JsonNode* begin = node_->first;
    const JsonNode* end = begin + node_->count;
    // Members are in key order; a short object is quicker to walk.
    if (node_->count <= 8) {
        // Lengths and first bytes rule out most members before a library compare.
        for (const JsonNode* m = begin; m != end; ++m) {
            const std::string& k = *m->key;
            if (k.size() == key.size() &&
                (key.empty() || (k[0] == key[0] && std::memcmp(k.data(), key.data(), key.size()) == 0)))
                return JsonView(*m);
        }
        return std::nullopt;
    }
    const JsonNode* m = std::lower_bound(begin, end, key, [](const JsonNode& n, std::string_view k) {
        const std::string& own = *n.key;
        if (!own.empty() && !k.empty() && own[0] != k[0])
            return static_cast<unsigned char>(own[0]) < static_cast<unsigned char>(k[0]);
        return std::string_view(own) < k;
    });
    if (m != end && std::string_view(*m->key) == key) return JsonView(*m);
    return std::nullopt;
}

std::string JsonView::Dump() const {
    return detail::ToNlohmann(*this).dump();
}

namespace detail {

nlohmann::json ToNlohmann(JsonView value) {
    switch (value.type()) {
        case JsonView::Type::Null:
            return nullptr;
        case JsonView::Type::Bool:
            return value.GetBool();
        case JsonView::Type::Integer:
            return value.GetInt();
        case JsonView::Type::Unsigned:
            return value.GetUnsigned();
        case JsonView::Type::Float:
            return value.GetDouble();
        case JsonView::Type::String:
            return value.GetString();
        case JsonView::Type::Array: {
            json out = json::array();
            for (size_t i = 0; i < value.size(); ++i) out.push_back(ToNlohmann(value[i]));
            return out;
        }
        case JsonView::Type::Object: {
            json out = json::object();
            value.ForEachMember([&](const std::string& key, JsonView member) {
                out[key] = ToNlohmann(member);
                return true;
            });
            return out;
        }
    }
    return nullptr;
}

}  // namespace detail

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
void DescribeInto(JsonView value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    switch (value.type()) {
        case JsonView::Type::Object: {
            out += '{';
            bool first = true;
            value.ForEachMember([&](const std::string& key, JsonView member) {
                if (out.size() > limit) return false;
                if (!first) out += ',';
                first = false;
                DescribeString(key, out, limit);
                if (out.size() > limit) return false;
                out += ':';
                DescribeInto(member, out, limit);
                return out.size() <= limit;
            });
            out += '}';
            break;
        }
        case JsonView::Type::Array: {
            out += '[';
            for (size_t i = 0; i < value.size() && out.size() <= limit; ++i) {
                if (i) out += ',';
                DescribeInto(value[i], out, limit);
            }
            out += ']';
            break;
        }
        case JsonView::Type::String:
            DescribeString(value.GetString(), out, limit);
            break;
        default:
            out += detail::ToNlohmann(value).dump();
    }
}

}  // namespace

std::string JsonView::Describe(size_t limit) const {
    std::string text;
    DescribeInto(*this, text, limit);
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

namespace {

// Lays a document's nodes out as they are read: the values of the containers still open wait on
// a stack, and a container's elements move together into the document when it closes.
class Builder {
public:
    explicit Builder(JsonDocument::Storage& storage) : s_(storage) {}

    // A new null value in the innermost open container (or the root); returns where it waits.
    size_t Add(const std::string* key = nullptr) {
        JsonNode& n = open_.emplace_back();
        n.key = key;
        n.u = 0;
        return open_.size() - 1;
    }
    std::string& NewString() { return s_.strings.emplace_back(); }
    void SetBool(size_t at, bool v) { Set(at, JsonView::Type::Bool).b = v; }
    void SetInt(size_t at, int64_t v) { Set(at, JsonView::Type::Integer).i = v; }
    void SetUnsigned(size_t at, uint64_t v) { Set(at, JsonView::Type::Unsigned).u = v; }
    void SetDouble(size_t at, double v) { Set(at, JsonView::Type::Float).d = v; }
    void SetString(size_t at, const std::string& v) { Set(at, JsonView::Type::String).s = &v; }

    // The elements added from here on belong to the container being opened.
    size_t Open() const { return open_.size(); }
    // Makes `at` the container of the elements added since `start`; false when an object
    // repeats a key.
    bool Close(size_t at, JsonView::Type type, size_t start) {
        const auto first = open_.begin() + static_cast<std::ptrdiff_t>(start);
        if (type == JsonView::Type::Object) {
            // In key order, as nlohmann keeps them.
            std::sort(first, open_.end(), [](const JsonNode& a, const JsonNode& b) {
                // Most keys differ in their first byte: compare that before the library call.
                const std::string &x = *a.key, &y = *b.key;
                if (!x.empty() && !y.empty() && x[0] != y[0])
                    return static_cast<unsigned char>(x[0]) < static_cast<unsigned char>(y[0]);
                return x < y;
            });
            for (auto m = first; m != open_.end() && m + 1 != open_.end(); ++m)
                if (*m->key == *(m + 1)->key) return false;
        }
        JsonNode& n = Set(at, type);
        n.firstIndex = s_.nodes.size();
        n.count = static_cast<uint32_t>(open_.size() - start);
        s_.nodes.insert(s_.nodes.end(), first, open_.end());
        open_.resize(start);
        return true;
    }
    // Once the root is read: the root goes last, and containers point at their elements.
    void Finish() {
        s_.nodes.push_back(open_.front());
        open_.clear();
        JsonNode* base = s_.nodes.data();
        for (JsonNode& n : s_.nodes) {
            const auto type = static_cast<JsonView::Type>(n.type);
            if (type == JsonView::Type::Array || type == JsonView::Type::Object)
                n.first = base + n.firstIndex;
        }
    }

    // The same nodes from a value nlohmann holds, or from a view of another document.
    void From(const json& v, size_t at) {
        switch (v.type()) {
            case json::value_t::boolean:
                SetBool(at, v.get<bool>());
                break;
            case json::value_t::number_integer:
                SetInt(at, v.get<int64_t>());
                break;
            case json::value_t::number_unsigned:
                SetUnsigned(at, v.get<uint64_t>());
                break;
            case json::value_t::number_float:
                SetDouble(at, v.get<double>());
                break;
            case json::value_t::string:
                SetString(at, NewString() = v.get_ref<const std::string&>());
                break;
            case json::value_t::array: {
                const size_t start = Open();
                for (const json& e : v) From(e, Add());
                Close(at, JsonView::Type::Array, start);
                break;
            }
            case json::value_t::object: {
                const size_t start = Open();
                for (auto it = v.begin(); it != v.end(); ++it)
                    From(it.value(), Add(&(NewString() = it.key())));
                Close(at, JsonView::Type::Object, start);
                break;
            }
            default:
                break;
        }
    }
    void From(JsonView v, size_t at) {
        switch (v.type()) {
            case JsonView::Type::Bool:
                SetBool(at, v.GetBool());
                break;
            case JsonView::Type::Integer:
                SetInt(at, v.GetInt());
                break;
            case JsonView::Type::Unsigned:
                SetUnsigned(at, v.GetUnsigned());
                break;
            case JsonView::Type::Float:
                SetDouble(at, v.GetDouble());
                break;
            case JsonView::Type::String:
                SetString(at, NewString() = v.GetString());
                break;
            case JsonView::Type::Array: {
                const size_t start = Open();
                for (size_t i = 0; i < v.size(); ++i) From(v[i], Add());
                Close(at, JsonView::Type::Array, start);
                break;
            }
            case JsonView::Type::Object: {
                const size_t start = Open();
                v.ForEachMember([&](const std::string& key, JsonView member) {
                    From(member, Add(&(NewString() = key)));
                    return true;
                });
                Close(at, JsonView::Type::Object, start);
                break;
            }
            default:
                break;
        }
    }

private:
    JsonNode& Set(size_t at, JsonView::Type type) {
        JsonNode& n = open_[at];
        n.type = static_cast<uint8_t>(type);
        return n;
    }

    JsonDocument::Storage& s_;
    std::vector<JsonNode> open_;
};

// The one-pass parse of well-formed text: the same values nlohmann would make, without its
// lexer's token copies. It gives up (false) at the first thing it does not take, whatever the
// reason; the caller then parses the text the slow way, which says what is wrong.
class FastParser {
public:
    FastParser(std::string_view text, JsonDocument::Storage& storage)
        : p_(text.data()), end_(text.data() + text.size()), build_(storage) {}

    bool Document() {
        // nlohmann skips a byte-order mark at the very start, and nowhere else.
        if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF &&
            static_cast<unsigned char>(p_[1]) == 0xBB && static_cast<unsigned char>(p_[2]) == 0xBF)
            p_ += 3;
        SkipSpace();
        if (!Value(build_.Add(), 0)) return false;
        SkipSpace();
        if (p_ != end_) return false;
        build_.Finish();
        return true;
    }

private:
    // Bytes a string copies as they are: printable ASCII other than '"' and '\\'.
    static bool Plain(unsigned char c) { return kClass[c] & kPlain; }

    // The next eight bytes of the text, the first in the lowest byte; false when fewer are left
    // (and on a big-endian machine), where callers go on byte by byte.
    bool Word(uint64_t& w) const {
        if constexpr (std::endian::native != std::endian::little) return false;
        if (end_ - p_ < 8) return false;
        std::memcpy(&w, p_, 8);
        return true;
    }
    static constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    // The high bit of each byte of `w` below `n`; the lowest one set marks the first such byte.
    static constexpr uint64_t Below(uint64_t w, unsigned char n) { return (w - kOnes * n) & ~w & kHigh; }
    static constexpr uint64_t Equal(uint64_t w, unsigned char c) { return Below(w ^ (kOnes * c), 1); }

    void SkipSpace() {
        while (p_ < end_ && (kClass[static_cast<unsigned char>(*p_)] & kSpace)) {
            ++p_;
            // A lone space (after a colon or a comma) needs no more.
            if (p_ < end_ && *p_ == ' ') SkipSpaces();
        }
    }
    // Indentation: a run of spaces, eight at a time.
    void SkipSpaces() {
        uint64_t w;
        while (Word(w)) {
            const uint64_t other = w ^ (kOnes * ' ');
            if (other) {
                p_ += std::countr_zero(other) / 8;
                return;
            }
            p_ += 8;
        }
    }

    // Past the bytes a string copies as they are, eight at a time while no other is among them.
    void SkipPlain() {
        uint64_t w;
        while (Word(w)) {
            const uint64_t stop = (Below(w, 0x20) | Equal(w, '"') | Equal(w, '\\') | w) & kHigh;
            if (stop) {
                p_ += std::countr_zero(stop) / 8;
                return;
            }
            p_ += 8;
        }
        while (p_ < end_ && Plain(static_cast<unsigned char>(*p_))) ++p_;
    }

    // One table lookup per byte in the two loops that read most of a file (a space is both).
    static constexpr unsigned char kPlain = 1, kSpace = 2;
    static constexpr std::array<unsigned char, 256> kClass = [] {
        std::array<unsigned char, 256> table{};
        for (int c = 0x20; c < 0x80; ++c) table[static_cast<size_t>(c)] = kPlain;
        table['"'] = table['\\'] = 0;
        table[' '] |= kSpace;
        table['\n'] = table['\r'] = table['\t'] = kSpace;
        return table;
    }();

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // Fills the building node `at`. `depth` counts the containers around the value, as the slow
    // path's limit does.
    bool Value(size_t at, size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return depth < JsonDocument::kMaxDepth && Object(at, depth + 1);
            case '[':
                return depth < JsonDocument::kMaxDepth && Array(at, depth + 1);
            case '"': {
                std::string& text = build_.NewString();
                build_.SetString(at, text);
                return String(text);
            }
            case 't':
                build_.SetBool(at, true);
                return Literal("true");
            case 'f':
                build_.SetBool(at, false);
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                return Number(at);
        }
    }

    bool Object(size_t at, size_t depth) {
        ++p_;
        const size_t start = build_.Open();
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return build_.Close(at, JsonView::Type::Object, start);
        }
        while (true) {
            if (p_ == end_ || *p_ != '"') return false;
            std::string& key = build_.NewString();
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            const size_t member = build_.Add(&key);
            if (!Value(member, depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                // A repeated key fails here: the slow path names it.
                return build_.Close(at, JsonView::Type::Object, start);
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Array(size_t at, size_t depth) {
        ++p_;
        const size_t start = build_.Open();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return build_.Close(at, JsonView::Type::Array, start);
        }
        while (true) {
            if (!Value(build_.Add(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return build_.Close(at, JsonView::Type::Array, start);
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Digits() {
        const char* start = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != start;
    }
    // The same, adding the digits to `value` (the caller keeps count of how many fit).
    bool Digits(uint64_t& value) {
        const char* start = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') value = value * 10 + static_cast<uint64_t>(*p_++ - '0');
        return p_ != start;
    }

    // The JSON grammar, then the text's value: an integer that fits stays one (negative ones
    // signed, the rest unsigned), a longer one becomes the nearest double, as nlohmann does.
    bool Number(size_t at) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        // The digits as one integer, without the point; exact while there are few enough.
        uint64_t digits = 0;
        const char* first = p_;
        if (*p_ == '0') {
            ++p_;
        } else if (!Digits(digits)) {
            return false;
        }
        bool integer = true;
        size_t fraction = 0;  // digits after the point
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            const char* point = p_;
            if (!Digits(digits)) return false;
            fraction = static_cast<size_t>(p_ - point);
            integer = false;
        }
        const size_t count = static_cast<size_t>(p_ - first) - (integer ? 0 : 1);
        bool exponent = false;
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits()) return false;
            integer = false;
            exponent = true;
        }
        if (integer) {
            // Up to 18 digits fit either kind; longer ones go through the library's checks.
            if (count <= 18) {
                if (negative)
                    build_.SetInt(at, -static_cast<int64_t>(digits));
                else
                    build_.SetUnsigned(at, digits);
                return true;
            }
            if (negative) {
                int64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    build_.SetInt(at, v);
                    return true;
                }
            } else {
                uint64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    build_.SetUnsigned(at, v);
                    return true;
                }
            }
        }
        // A decimal of at most 15 digits is an exact integer over an exact power of ten, and one
        // division of two exact doubles rounds as the nearest double to the text.
        if (!exponent && count <= 15) {
            const double v = static_cast<double>(digits) / kTens[fraction];
            build_.SetDouble(at, negative ? -v : v);
            return true;
        }
        double v = 0;
        // Out of range both ways: nlohmann refuses an overflow and keeps an underflow's rounding,
        // which the slow path works out.
        if (std::from_chars(start, p_, v).ec != std::errc()) return false;
        build_.SetDouble(at, v);
        return true;
    }
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

    int Hex4() {
        if (end_ - p_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                return -1;
        }
        return v;
    }

    static void AppendUtf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    bool Escape(std::string& out) {
        if (p_ == end_) return false;
        switch (*p_++) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u': {
                const int high = Hex4();
                if (high < 0 || (high >= 0xDC00 && high <= 0xDFFF)) return false;
                if (high < 0xD800 || high > 0xDBFF) {
                    AppendUtf8(out, static_cast<uint32_t>(high));
                    return true;
                }
                // A high surrogate needs its low half right after it.
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                p_ += 2;
                const int low = Hex4();
                if (low < 0xDC00 || low > 0xDFFF) return false;
                AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(high) - 0xD800) << 10) +
                                    (static_cast<uint32_t>(low) - 0xDC00));
                return true;
            }
            default:
                return false;
        }
    }

    // One well-formed UTF-8 character of two to four bytes (no overlong forms, no surrogates,
    // nothing past U+10FFFF), copied as it is.
    bool Utf8(std::string& out) {
        const auto byte = [this](size_t i) { return static_cast<unsigned char>(p_[i]); };
        const unsigned char lead = byte(0);
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (static_cast<size_t>(end_ - p_) < length) return false;
        if (byte(1) < low || byte(1) > high) return false;
        for (size_t i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        out.append(p_, length);
        p_ += length;
        return true;
    }

    // From the opening quote to past the closing one.
    bool String(std::string& out) {
        ++p_;
        while (true) {
            const char* run = p_;
            SkipPlain();
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                ++p_;
                if (!Escape(out)) return false;
            } else if (c >= 0x80) {
                if (!Utf8(out)) return false;
            } else {
                return false;  // a control character
            }
        }
    }

    const char* p_;
    const char* end_;
    Builder build_;
};

}  // namespace

namespace detail {

bool ParseWellFormedJson(std::string_view text, JsonDocument& out) {
    out.storage_ = std::make_unique<JsonDocument::Storage>();
    // Most data files hold a value per 16 to 50 bytes of text: the list seldom grows.
    out.storage_->nodes.reserve(text.size() / 16 + 1);
    return FastParser(text, *out.storage_).Document();
}

}  // namespace detail

JsonDocument::JsonDocument() : storage_(std::make_unique<Storage>()) {
    storage_->nodes.emplace_back().u = 0;
}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonView JsonDocument::root() const {
    return JsonView(storage_->nodes.back());
}

JsonDocument JsonDocument::Parse(std::string_view text, const std::string& name) {
    JsonDocument doc;
    if (detail::ParseWellFormedJson(text, doc)) return doc;
    // Whatever the fast parse gave up on, the builder below finds and names.
    json value;
    DocumentBuilder builder(value, name);
    json::sax_parse(text.begin(), text.end(), &builder);
    doc.storage_ = std::make_unique<Storage>();
    Builder nodes(*doc.storage_);
    nodes.From(value, nodes.Add());
    nodes.Finish();
    return doc;
}

JsonDocument JsonDocument::Copy(JsonView value) {
    JsonDocument doc;
    doc.storage_ = std::make_unique<Storage>();
    Builder nodes(*doc.storage_);
    nodes.From(value, nodes.Add());
    nodes.Finish();
    return doc;
}

JsonDocument JsonDocument::ParseFile(const std::string& path, const std::string& name) {
    // C's stdio: a stream object and a path split cost more than reading a small data file does.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) throw Exception(name + ": cannot be read");
    // One read at the file's size, into a buffer that is not cleared first, then whatever a
    // growing file added. What cannot be read (a folder) reads as empty text.
    struct stat info {};
    const bool regular = fstat(fileno(in.get()), &info) == 0 && S_ISREG(info.st_mode);
    size_t capacity = regular && info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096;
    std::unique_ptr<char[]> text(new char[capacity]);
    size_t length = 0;
    while (true) {
        length += std::fread(text.get() + length, 1, capacity - length, in.get());
        if (length < capacity) break;
        auto grown = std::unique_ptr<char[]>(new char[capacity * 2]);
        std::memcpy(grown.get(), text.get(), length);
        text = std::move(grown);
        capacity *= 2;
    }
    return Parse(std::string_view(text.get(), length), name);
}

}  // namespace engine
