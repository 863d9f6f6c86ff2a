#include "engine/render/material.h"

#include "engine/assets/fields.h"

namespace engine {

Material::Material(const Material& source)
    : DataAsset(), shader_(source.shader_), properties_(source.properties_), keywords_(source.keywords_) {
    SetName(source.name());
}

void Material::Reflect(Fields& f) {
    f("shader", shader_);
    f("properties", properties_);
    f("keywords", keywords_);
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
