/*
 * Implements the parts of a material that do more than forward to its property store: shared
 * lookup by name, copying, merging and texture slots. Values live in properties_ under property
 * names, so copies and merges work without translating ids.
 */
#include "engine/render/material.h"

#include <map>
#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/application.h"
#include "engine/core/exception.h"

namespace engine {

namespace {
struct NamedMaterials {
    std::map<std::string, std::unique_ptr<Material>> byName;
};
}  // namespace

Material* Material::Named(const std::string& name) {
    if (!Application::Current()) throw Exception("no Application: shared materials live in one");
    // A new key yields an empty pointer, which marks first use. The service keeps ownership, so
    // callers must not delete the result.
    auto& slot = Application::Service<NamedMaterials>().byName[name];
    if (!slot) {
        slot = std::make_unique<Material>();
        slot->SetName(name);
    }
    return slot.get();
}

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
    // The name is a snapshot; renaming the texture later doesn't change it.
    slot.name = texture ? texture->name() : std::string();
}

void Material::SetTexture(const std::string& name, const std::string& textureName) {
    TextureProperty& slot = properties_.Texture(Shader::PropertyToID(name));
    slot.texture = nullptr;
    slot.name = textureName;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // The shader stays as it is. Keywords are only added: {A} taking {B} ends as {A, B}.
    properties_.Overlay(other.properties_);
    keywords_.insert(other.keywords_.begin(), other.keywords_.end());
}

}  // namespace engine
