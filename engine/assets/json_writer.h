#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Compact JSON text, no spaces, members in the order written. Floats get the shortest text that
// reads back to the same float (0.3, never 0.30000001192092896); NaN and the infinities, which
// JSON cannot hold, are written as the strings "NaN", "Infinity" and "-Infinity".
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void Unsigned(uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    // A value that is already JSON text.
    void Raw(std::string_view json);

    const std::string& str() const { return out_; }
    std::string Take() { return std::move(out_); }

    static void AppendQuoted(std::string& out, std::string_view text);

private:
    void BeforeValue();
    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};

}  // namespace engine
