#include "engine/render/material.h"

namespace engine {

Material::Material(const Material& source)
    : Object(), shader_(source.shader_), properties_(source.properties_), keywords_(source.keywords_) {
    SetName(source.name());
}

void Material::SetTexture(int id, Object* texture) {
    TextureProperty& slot = properties_.Texture(id);
    slot.texture = texture;
    slot.name = texture ? texture->name() : std::string();
}

void Material::SetTexture(const std::string& name, const std::string& textureName) {
    TextureProperty& slot = properties_.Texture(Shader::PropertyToID(name));
    slot.texture = nullptr;
    slot.name = textureName;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    properties_.Overlay(other.properties_);
    keywords_.insert(other.keywords_.begin(), other.keywords_.end());
}

}  // namespace engine
