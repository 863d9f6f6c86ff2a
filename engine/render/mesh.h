#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/geometry.h"

namespace engine {

enum class PrimitiveType : int { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// A mesh as the headless engine knows it: a name the front end draws by, local bounds and the
// names of its blend shapes. Primitive meshes have the original platform's sizes.
class Mesh : public Object {
public:
    Mesh() = default;
    // A copy named after the source.
    explicit Mesh(const Mesh& source);

    Bounds bounds;
    std::vector<std::string> blendShapeNames;
    bool isPrimitive = false;
    PrimitiveType primitiveType = PrimitiveType::Cube;

    int blendShapeCount() const { return static_cast<int>(blendShapeNames.size()); }
    // -1 for an unknown name.
    int GetBlendShapeIndex(const std::string& name) const;

    // The application's shared primitive mesh (cube 1, sphere diameter 1, capsule and cylinder
    // 1 wide and 2 tall, plane 10 × 10 in x-z, quad 1 × 1 in x-y).
    static Mesh* Primitive(PrimitiveType type);
    // The application's shared mesh of that name, made on first use with unit-cube bounds.
    static Mesh* Named(const std::string& name);
};

}  // namespace engine
