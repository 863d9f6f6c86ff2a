#include "engine/assets/json_view.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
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

std::string JsonView::Describe(size_t limit) const {
    std::string text = value_->dump();
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

namespace {

// Where the parser is, so that a duplicate key can be named by its JSON path.
struct Frame {
    bool array = false;
    size_t index = 0;
    std::string key;
    std::set<std::string> keys;
};

std::string PathOf(const std::vector<Frame>& frames) {
    std::string path;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (f.array) {
            path += "[" + std::to_string(f.index) + "]";
        } else {
            if (!path.empty()) path += '.';
            path += f.key;
        }
    }
    return path;
}

void Completed(std::vector<Frame>& frames) {
    if (!frames.empty() && frames.back().array) ++frames.back().index;
}

// nlohmann prefixes "[json.exception.parse_error.101] parse error at line 1, column 2: ".
std::string CleanParseError(const std::string& what) {
    std::string text = what;
    if (size_t close = text.find("] "); text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        text = text.substr(close + 2);
    if (text.rfind("parse error at ", 0) == 0) text = text.substr(15);
    return text;
}

}  // namespace

JsonDocument::JsonDocument() : value_(std::make_unique<json>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::Parse(std::string_view text, const std::string& name) {
    std::vector<Frame> frames;
    std::string duplicate;
    auto callback = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                frames.push_back({});
                break;
            case json::parse_event_t::array_start:
                frames.push_back({});
                frames.back().array = true;
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames.pop_back();
                Completed(frames);
                break;
            case json::parse_event_t::key: {
                Frame& f = frames.back();
                std::string key = parsed.get<std::string>();
                if (!f.keys.insert(key).second) {
                    std::string path = PathOf(frames);
                    throw Exception(name + ": " + (path.empty() ? "" : path + ": ") + "duplicate key \"" +
                                    key + "\"");
                }
                f.key = std::move(key);
                break;
            }
            case json::parse_event_t::value:
                Completed(frames);
                break;
        }
        return true;
    };
    JsonDocument doc;
    try {
        *doc.value_ = json::parse(text.begin(), text.end(), callback);
    } catch (const json::exception& e) {
        throw Exception(name + ": " + CleanParseError(e.what()));
    }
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
