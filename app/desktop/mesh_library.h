#pragma once

#include <epoxy/gl.h>

#include <array>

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
// cylinder 1 wide and 2 tall along y, plane 10 x 10 in x-z, quad 1 x 1 in x-y). Meshes the
// desktop has no geometry for are drawn as the cube stretched over their bounds.
class MeshLibrary {
public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    const GpuMesh& Get(engine::PrimitiveType type) const { return meshes_[static_cast<size_t>(type)]; }

private:
    std::array<GpuMesh, 6> meshes_{};
};

}  // namespace desktop
