#pragma once

#include <map>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

// A texture slot: the texture (an object the front end resolves, or none) with its name, and the
// offset and scale of its coordinates.
struct TextureProperty {
    Ref<Object> texture;
    std::string name;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
};

// Named shader values, keyed by property id (Shader::PropertyToID). Shared by materials, property
// blocks and the global values. Absent values read as zero (textures as an empty slot).
class MaterialProperties {
public:
    bool HasFloat(int id) const { return floats_.count(id) != 0; }
    bool HasColor(int id) const { return colors_.count(id) != 0; }
    bool HasVector(int id) const { return vectors_.count(id) != 0; }
    bool HasTexture(int id) const { return textures_.count(id) != 0; }
    bool Has(int id) const { return HasFloat(id) || HasColor(id) || HasVector(id) || HasTexture(id); }

    float GetFloat(int id) const;
    void SetFloat(int id, float value) { floats_[id] = value; }
    Color GetColor(int id) const;
    void SetColor(int id, const Color& value) { colors_[id] = value; }
    Vector4 GetVector(int id) const;
    void SetVector(int id, const Vector4& value) { vectors_[id] = value; }
    TextureProperty GetTexture(int id) const;
    TextureProperty& Texture(int id) { return textures_[id]; }

    bool empty() const { return floats_.empty() && colors_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear();
    // Values of `other` replace those of the same id here.
    void Overlay(const MaterialProperties& other);

    const std::map<int, float>& floats() const { return floats_; }
    const std::map<int, Color>& colors() const { return colors_; }
    const std::map<int, Vector4>& vectors() const { return vectors_; }
    const std::map<int, TextureProperty>& textures() const { return textures_; }

private:
    std::map<int, float> floats_;
    std::map<int, Color> colors_;
    std::map<int, Vector4> vectors_;
    std::map<int, TextureProperty> textures_;
};

}  // namespace engine
