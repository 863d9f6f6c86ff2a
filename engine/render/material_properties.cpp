#include "engine/render/material_properties.h"

namespace engine {

float MaterialProperties::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

Color MaterialProperties::GetColor(int id) const {
    auto it = colors_.find(id);
    return it == colors_.end() ? Color() : it->second;
}

Vector4 MaterialProperties::GetVector(int id) const {
    auto it = vectors_.find(id);
    return it == vectors_.end() ? Vector4(0) : it->second;
}

TextureProperty MaterialProperties::GetTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? TextureProperty() : it->second;
}

void MaterialProperties::Clear() {
    floats_.clear();
    colors_.clear();
    vectors_.clear();
    textures_.clear();
}

void MaterialProperties::Overlay(const MaterialProperties& other) {
    for (auto& [id, v] : other.floats_) floats_[id] = v;
    for (auto& [id, v] : other.colors_) colors_[id] = v;
    for (auto& [id, v] : other.vectors_) vectors_[id] = v;
    for (auto& [id, v] : other.textures_) textures_[id] = v;
}

}  // namespace engine
