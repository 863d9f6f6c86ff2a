#pragma once

#include <map>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Fields;

// A texture slot: the texture (an object the front end resolves, or none) with its name, and the
// offset and scale of its coordinates.
struct TextureProperty {
    Ref<Object> texture;
    std::string name;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};

    void Reflect(Fields& f);  // name, offset, scale
};

// Named shader values, shared by materials, property blocks and the global values. Ids are
// Shader::PropertyToID of the names. Absent values read as zero (textures as an empty slot).
class MaterialProperties {
public:
    bool HasFloat(int id) const { return floats.count(Name(id)) != 0; }
    bool HasColor(int id) const { return colors.count(Name(id)) != 0; }
    bool HasVector(int id) const { return vectors.count(Name(id)) != 0; }
    bool HasTexture(int id) const { return textures.count(Name(id)) != 0; }
    bool Has(int id) const {
        const std::string& name = Name(id);
        return floats.count(name) || colors.count(name) || vectors.count(name) || textures.count(name);
    }

    float GetFloat(int id) const;
    void SetFloat(int id, float value) { floats[Name(id)] = value; }
    Color GetColor(int id) const;
    void SetColor(int id, const Color& value) { colors[Name(id)] = value; }
    Vector4 GetVector(int id) const;
    void SetVector(int id, const Vector4& value) { vectors[Name(id)] = value; }
    TextureProperty GetTexture(int id) const;
    TextureProperty& Texture(int id) { return textures[Name(id)]; }

    bool empty() const { return floats.empty() && colors.empty() && vectors.empty() && textures.empty(); }
    void Clear();
    // Values of `other` replace those of the same name here.
    void Overlay(const MaterialProperties& other);

    void Reflect(Fields& f);  // floats, colors, vectors, textures

    // By property name, as data writes them.
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, TextureProperty> textures;

private:
    // Kept for the process: effects ask by id every frame.
    static const std::string& Name(int id);
};

}  // namespace engine
