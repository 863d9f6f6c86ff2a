/*
 * Hands out shared meshes from a per-application library, building each on its first request and
 * returning the same pointer afterwards. Primitives and named meshes sit in separate maps, so
 * Named(\"Cube\") is a different object from Primitive(PrimitiveType::Cube). The library owns both
 * kinds; callers that want to alter a mesh should copy it first, as MeshFilter::mesh does.
 */
#include "engine/render/mesh.h"

#include <map>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/exception.h"

namespace engine {

namespace {

struct MeshLibrary {
    std::map<PrimitiveType, std::unique_ptr<Mesh>> primitives;
    std::map<std::string, std::unique_ptr<Mesh>> named;
};

MeshLibrary& Library() {
    // Checked before the service is requested, so a call outside an application fails with a clear
    // message.
    if (!Application::Current()) throw Exception("no Application: shared meshes live in one");
    return Application::Service<MeshLibrary>();
}

// MeshFilter compares these strings with the mesh name in data, so changing one breaks data that
// uses it.
const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached only by a value outside the enumerators, which gets the cube's name and, in
    // PrimitiveSize, its size.
    return "Cube";
}

// Full sizes, not half extents. Plane and quad are flat, with zero along their normal.
Vector3 PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return {1, 1, 1};
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            return {1, 2, 1};
        case PrimitiveType::Cube:
            return {1, 1, 1};
        case PrimitiveType::Plane:
            return {10, 0, 10};
        case PrimitiveType::Quad:
            return {1, 1, 0};
    }
    return {1, 1, 1};
}

}  // namespace

Mesh::Mesh(const Mesh& source)
    : Object(),
      bounds(source.bounds),
      blendShapeNames(source.blendShapeNames),
      isPrimitive(source.isPrimitive),
      primitiveType(source.primitiveType) {
    SetName(source.name());
}

int Mesh::GetBlendShapeIndex(const std::string& name) const {
    // With duplicate names the lowest index wins.
    for (size_t i = 0; i < blendShapeNames.size(); ++i)
        if (blendShapeNames[i] == name) return static_cast<int>(i);
    return -1;
}

Mesh* Mesh::Primitive(PrimitiveType type) {
    auto& slot = Library().primitives[type];
    if (!slot) {
        slot = std::make_unique<Mesh>();
        slot->SetName(PrimitiveName(type));
        slot->bounds = Bounds(Vector3(0), PrimitiveSize(type));
        slot->isPrimitive = true;
        slot->primitiveType = type;
    }
    return slot.get();
}

Mesh* Mesh::Named(const std::string& name) {
    auto& slot = Library().named[name];
    if (!slot) {
        slot = std::make_unique<Mesh>();
        slot->SetName(name);
        // No geometry is loaded here; the unit bounds stand until someone assigns others.
        slot->bounds = Bounds(Vector3(0), Vector3(1));
    }
    return slot.get();
}

}  // namespace engine
