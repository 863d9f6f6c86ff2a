#include "engine/assets/json_view.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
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

namespace {

// The one-pass parse of well-formed text: the same values nlohmann would make, without its
// lexer's token copies. It gives up (false) at the first thing it does not take, whatever the
// reason; the caller then parses the text the slow way, which says what is wrong.
class FastParser {
public:
    explicit FastParser(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Document(json& out) {
        // nlohmann skips a byte-order mark at the very start, and nowhere else.
        if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF &&
            static_cast<unsigned char>(p_[1]) == 0xBB && static_cast<unsigned char>(p_[2]) == 0xBF)
            p_ += 3;
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    // Bytes a string copies as they are: printable ASCII other than '"' and '\\'.
    static bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // `depth` counts the containers around the value, as the slow path's limit does.
    bool Value(json& out, size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return depth < JsonDocument::kMaxDepth && Object(out, depth + 1);
            case '[':
                return depth < JsonDocument::kMaxDepth && Array(out, depth + 1);
            case '"': {
                out = json::value_t::string;
                return String(*out.get_ptr<json::string_t*>());
            }
            case 't':
                out = true;
                return Literal("true");
            case 'f':
                out = false;
                return Literal("false");
            case 'n':
                out = nullptr;
                return Literal("null");
            default:
                return Number(out);
        }
    }

    bool Object(json& out, size_t depth) {
        ++p_;
        out = json::value_t::object;
        auto& members = *out.get_ptr<json::object_t*>();
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        while (true) {
            if (p_ == end_ || *p_ != '"') return false;
            key.clear();
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            auto [member, added] = members.try_emplace(key);
            if (!added) return false;  // a repeated key: the slow path names it
            if (!Value(member->second, depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Array(json& out, size_t depth) {
        ++p_;
        out = json::value_t::array;
        auto& elements = *out.get_ptr<json::array_t*>();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            if (!Value(elements.emplace_back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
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

    // The JSON grammar, then the text's value: an integer that fits stays one (negative ones
    // signed, the rest unsigned), a longer one becomes the nearest double, as nlohmann does.
    bool Number(json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (!Digits()) {
            return false;
        }
        bool integer = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!Digits()) return false;
            integer = false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits()) return false;
            integer = false;
        }
        if (integer) {
            if (negative) {
                int64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    out = v;
                    return true;
                }
            } else {
                uint64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    out = v;
                    return true;
                }
            }
        }
        double v = 0;
        // Out of range both ways: nlohmann refuses an overflow and keeps an underflow's rounding,
        // which the slow path works out.
        if (std::from_chars(start, p_, v).ec != std::errc()) return false;
        out = v;
        return true;
    }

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
            while (p_ < end_ && Plain(static_cast<unsigned char>(*p_))) ++p_;
            out.append(run, p_);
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
};

}  // namespace

namespace detail {

bool ParseWellFormedJson(std::string_view text, nlohmann::json& out) {
    return FastParser(text).Document(out);
}

}  // namespace detail

JsonDocument::JsonDocument() : value_(std::make_unique<json>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::Parse(std::string_view text, const std::string& name) {
    JsonDocument doc;
    if (detail::ParseWellFormedJson(text, *doc.value_)) return doc;
    // Whatever the fast parse gave up on, the builder below finds and names.
    *doc.value_ = json();
    DocumentBuilder builder(*doc.value_, name);
    json::sax_parse(text.begin(), text.end(), &builder);
    return doc;
}

JsonDocument JsonDocument::ParseFile(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Exception(name + ": cannot be read");
    // One read of the whole file into the text, then whatever a growing file added.
    std::string text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0) {
        text.resize(size);
        in.read(text.data(), static_cast<std::streamsize>(size));
        text.resize(static_cast<size_t>(in.gcount()));
    }
    char more[4096];
    while (in.read(more, sizeof more) || in.gcount() > 0) text.append(more, static_cast<size_t>(in.gcount()));
    return Parse(text, name);
}

}  // namespace engine
