/*
 * Resolves a mesh name from data into a shared mesh on demand, and makes a private copy when
 * mesh() is called. shared_ points at whichever mesh is in use, while own_ keeps the private copy
 * alive.
 */
#include "engine/render/mesh_filter.h"

#include "engine/assets/fields.h"

namespace engine {

void MeshFilter::Reflect(Fields& f) {
    f("mesh", meshName_);
}

Mesh* MeshFilter::sharedMesh() const {
    if (!shared_ && !meshName_.empty()) {
        // Found by name on first use after data set it.
        static constexpr PrimitiveType kinds[] = {PrimitiveType::Sphere,   PrimitiveType::Capsule,
                                                  PrimitiveType::Cylinder, PrimitiveType::Cube,
                                                  PrimitiveType::Plane,    PrimitiveType::Quad};
        Mesh* found = nullptr;
        // Primitives are tried first, so \"Cube\" gives the built-in cube and not a Named mesh.
        for (PrimitiveType k : kinds)
            if (Mesh::Primitive(k)->name() == meshName_) found = Mesh::Primitive(k);
        const_cast<MeshFilter*>(this)->shared_ = found ? found : Mesh::Named(meshName_);
    }
    return shared_.get();
}

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    shared_ = mesh;
    meshName_ = mesh ? mesh->name() : std::string();
}

Mesh* MeshFilter::mesh() {
    Mesh* current = sharedMesh();
    // Repeated calls return the same copy, so \"Cube Instance\" doesn't gain a second suffix.
    if (own_ && current == own_.get()) return current;
    own_ = current ? std::make_unique<Mesh>(*current) : std::make_unique<Mesh>();
    own_->SetName((current ? current->name() : std::string("Mesh")) + " Instance");
    // meshName_ keeps the source's name, so data still refers to the shared mesh.
    shared_ = own_.get();
    return own_.get();
}

}  // namespace engine
