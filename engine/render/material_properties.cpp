#include "engine/render/material_properties.h"

#include "engine/assets/fields.h"
#include "engine/render/shader.h"

namespace engine {

void TextureProperty::Reflect(Fields& f) {
    f("name", name);
    f("offset", offset);
    f("scale", scale);
}

void MaterialProperties::Reflect(Fields& f) {
    f("floats", floats);
    f("colors", colors);
    f("vectors", vectors);
    f("textures", textures);
}

std::string MaterialProperties::Name(int id) {
    std::string name = Shader::IDToName(id);
    if (!name.empty()) return name;
    // Built up, not "#" + text: g++ 12 warns falsely about that form at -O3.
    std::string unnamed(1, '#');
    unnamed += std::to_string(id);
    return unnamed;
}

float MaterialProperties::GetFloat(int id) const {
    auto it = floats.find(Name(id));
    return it == floats.end() ? 0.0f : it->second;
}

Color MaterialProperties::GetColor(int id) const {
    auto it = colors.find(Name(id));
    return it == colors.end() ? Color() : it->second;
}

Vector4 MaterialProperties::GetVector(int id) const {
    auto it = vectors.find(Name(id));
    return it == vectors.end() ? Vector4(0) : it->second;
}

TextureProperty MaterialProperties::GetTexture(int id) const {
    auto it = textures.find(Name(id));
    return it == textures.end() ? TextureProperty() : it->second;
}

void MaterialProperties::Clear() {
    floats.clear();
    colors.clear();
    vectors.clear();
    textures.clear();
}

void MaterialProperties::Overlay(const MaterialProperties& other) {
    for (auto& [name, v] : other.floats) floats[name] = v;
    for (auto& [name, v] : other.colors) colors[name] = v;
    for (auto& [name, v] : other.vectors) vectors[name] = v;
    for (auto& [name, v] : other.textures) textures[name] = v;
}

}  // namespace engine
