/*
 * Turns the mesh and material names stored in a skin record into engine objects, and checks the
 * record's extra objects as it is read. Both lookups try one source first and fall back to the
 * engine's named objects. Nothing is cached here, so each call resolves the names again.
 */
#include "game/data/skin_data.h"

#include "engine/assets/assets.h"
#include "engine/assets/types.h"
#include "engine/core/format.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Orvik::Data {

engine::Mesh* SkinData::SharedMesh() const {
    // Primitives are tried first, so a primitive's name wins over a shared mesh with the same
    // name.
    for (auto type :
         {engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule, engine::PrimitiveType::Cylinder,
          engine::PrimitiveType::Cube, engine::PrimitiveType::Plane, engine::PrimitiveType::Quad})
        if (engine::Mesh* primitive = engine::Mesh::Primitive(type); primitive->name() == mesh)
            return primitive;
    return engine::Mesh::Named(mesh);
}

namespace {

// Gives one entry per name in the same order, duplicates included, so positions in the result
// match positions in the list.
std::vector<engine::Material*> Resolve(const std::vector<std::string>& names) {
    std::vector<engine::Material*> found;
    for (const std::string& name : names) {
        engine::Material* asset = engine::Assets::TryLoad<engine::Material>(name);
        found.push_back(asset ? asset : engine::Material::Named(name));
    }
    return found;
}

// By the registered name: the attachment is the combat's, above this layer.
bool CarriesAttachment(const engine::GameObject& objectTemplate) {
    for (const auto& component : objectTemplate.components())
        if (component && engine::Types::Is(*component, "SkinAttachedObject")) return true;
    return false;
}

}  // namespace

std::vector<engine::Material*> SkinData::SharedMaterials() const {
    return Resolve(materials);
}

std::vector<engine::Material*> SkinData::SharedPreviewMaterials() const {
    return Resolve(previewMaterials);
}

void SkinData::CheckAttachedObjects(engine::ReadContext& ctx) {
    // The path is captured now, while the context still stands at this record. The lambda keeps
    // `this` and a reference to `ctx`, so both must outlive the deferred call.
    ctx.Defer([this, &ctx, at = ctx.Path()] {
        for (auto* list : {&attachedObjects, &previewAttachedObjects})
            for (const auto& objectTemplate : *list)
                if (objectTemplate && !CarriesAttachment(*objectTemplate))
                    ctx.FailAt(
                        at, engine::Format("the extra object {0} of skin {1} carries no SkinAttachedObject",
                                           engine::Assets::PathOf(*objectTemplate), itemId));
    });
}

}  // namespace Orvik::Data
