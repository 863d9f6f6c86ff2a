#pragma once

#include "engine/render/renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
public:
    // The filter's mesh bounds through the object's transform; a point without a mesh.
    Bounds bounds() const override;
};

}  // namespace engine
