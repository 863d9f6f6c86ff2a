#pragma once

#include <string>
#include <vector>

namespace engine {

// The project's tags. Unknown tags are an error, as the original platform made them.
class Tags {
public:
    static const std::vector<std::string>& All();
    static bool Exists(const std::string& tag);
    // Throws engine::Exception naming an unknown tag.
    static void Require(const std::string& tag);
    static void Set(std::vector<std::string> tags);
};

// The 32 layers by name, and masks over them. A LayerMask value is a mask that data can hold:
// a layer name ("Ground"), a list of names (["Ground", "Prop"]) or the mask as a number.
class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: a mask reads as its number
    constexpr operator int() const { return value; }

    int value = 0;

    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string> names);
    static void SetLayers(const std::vector<std::string>& names);  // index = layer
    static constexpr int Everything = ~0;
};

}  // namespace engine
