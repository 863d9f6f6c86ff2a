/*
 * Stores shader values in four maps keyed by property name, while callers work with integer ids.
 * Name turns an id into its key for each access, and getters look that key up without inserting,
 * so a read never makes a property exist.
 */
#include "engine/render/material_properties.h"

#include "engine/assets/fields.h"
#include "engine/render/shader.h"

namespace engine {

// The texture pointer isn't written to data; only its name survives a round trip.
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

const std::string& MaterialProperties::Name(int id) {
    const std::string& name = Shader::IDToName(id);
    if (!name.empty()) return name;
    static std::map<int, std::string> unnamed;
    auto [it, made] = unnamed.try_emplace(id);
    if (made) {
        // Built up, not "#" + text: g++ 12 warns falsely about that form at -O3.
        it->second.assign(1, '#');
        it->second += std::to_string(id);
    }
    return it->second;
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
    // Replaces the whole slot, so offset and scale are overwritten too, even if only the texture
    // was set in `other`.
    for (auto& [name, v] : other.textures) textures[name] = v;
}

}  // namespace engine
