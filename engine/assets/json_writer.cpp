/*
 * Appends JSON text to one string as the calls arrive, with no tree in between. Keys and values
 * alike pass through BeforeValue, which places commas from a stack holding one flag per open
 * container. Nesting is not checked, so callers must pair each Begin with its End and follow each
 * key with one value.
 */
#include "engine/assets/json_writer.h"

#include <charconv>
#include <cmath>

namespace engine {

// For [1,2], BeginArray pushes true; 1 finds it set, clears it and writes no comma; 2 finds it
// clear and writes one. After a key only the mark is cleared, as the key has already placed the
// comma.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    first_.push_back(true);
}

void JsonWriter::EndObject() {
    out_ += '}';
    // Begin has already cleared the enclosing container's flag, so a sibling written next gets its
    // comma. There must be an open container to pop.
    first_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
}

void JsonWriter::EndArray() {
    out_ += ']';
    first_.pop_back();
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(out_, key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
}

void JsonWriter::Unsigned(uint64_t value) {
    BeforeValue();
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
}

namespace {
template <class F>
void AppendFloat(std::string& out, F value) {
    char buffer[32];
    // The shortest digits that read back to the same value, in fixed or scientific form.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}
}  // namespace

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        // String calls BeforeValue itself, so this branch returns before the call below; running
        // both could add a stray comma.
        String(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    BeforeValue();
    AppendFloat(out_, value == 0 ? 0.0f : value);  // no "-0"
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        String(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    BeforeValue();
    AppendFloat(out_, value == 0 ? 0.0 : value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(out_, value);
}

// The text goes in unescaped and must be exactly one value, since it counts as one for the commas.
void JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    out_ += json;
}

void JsonWriter::AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass the test for
        // control characters; unsigned, it is copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace engine
