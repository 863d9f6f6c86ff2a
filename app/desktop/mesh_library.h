#pragma once

#include <epoxy/gl.h>

#include <array>

#include "app/desktop/view_volume.h"
#include "engine/render/mesh.h"

namespace desktop {

// One drawable shape on the GPU: positions and normals, indexed triangles.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
};

// The primitive shapes in the original platform's sizes (cube 1, sphere diameter 1, capsule and
// cylinder 1 wide and 2 tall along y, plane 10 x 10 in x-z, quad 1 x 1 in x-y), the round ones
// at each level of detail. Meshes the desktop has no geometry for are drawn as the cube stretched
// over their bounds.
class MeshLibrary {
public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // `detail` 0 is the finest (see DetailFor); flat shapes look the same at every level.
    const GpuMesh& Get(engine::PrimitiveType type, int detail = 0) const {
        return meshes_[Index(type, detail)];
    }

private:
    static size_t Index(engine::PrimitiveType type, int detail) {
        return static_cast<size_t>(type) * kDetailLevels +
               static_cast<size_t>(std::clamp(detail, 0, kDetailLevels - 1));
    }
    GpuMesh& Slot(engine::PrimitiveType type, int detail) { return meshes_[Index(type, detail)]; }

    std::array<GpuMesh, 6 * kDetailLevels> meshes_{};
};

}  // namespace desktop
