/*
 * Builds scene objects from primitive meshes. CreatePrimitive fetches the type's mesh, names the
 * object after it, then adds filter, renderer and collider. The renderers share one material,
 * which DefaultMaterial takes from a per-application service.
 */
#include "engine/render/primitives.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
// Owns the material; DefaultMaterial hands out a bare pointer, so callers must not delete it, and
// a change to it shows on each object that uses it.
struct DefaultMaterials {
    DefaultMaterials() : standard(std::make_unique<Material>("Standard")) {
        standard->SetName("Default-Material");
        standard->SetColor(Color::white);
    }
    std::unique_ptr<Material> standard;
};
}  // namespace

Material* DefaultMaterial() {
    if (!Application::Current()) throw Exception("no Application: the default material lives in one");
    return Application::Service<DefaultMaterials>().standard.get();
}

GameObject* CreatePrimitive(PrimitiveType type, Transform* parent) {
    Mesh* mesh = Mesh::Primitive(type);
    GameObject* go = GameObject::Create(mesh->name(), parent);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    switch (type) {
        case PrimitiveType::Sphere:
            go->AddComponent<SphereCollider>();
            break;
        case PrimitiveType::Capsule:
        // A cylinder's collider therefore has rounded ends, unlike its mesh.
        case PrimitiveType::Cylinder:
            go->AddComponent<CapsuleCollider>();
            break;
        case PrimitiveType::Cube:
        case PrimitiveType::Plane:
        case PrimitiveType::Quad:
            // Only the box is sized from the mesh; sphere and capsule colliders keep their
            // defaults.
            go->AddComponent<BoxCollider>()->SetSize(mesh->bounds.size());
            break;
    }
    return go;
}

}  // namespace engine
