/*
 * Recomputes bounds on each call from the MeshFilter beside it, so a swapped mesh or moved object
 * shows at once, with Renderer::bounds as fallback.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/mesh_filter.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    auto* filter = gameObject()->GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return Renderer::bounds();
    return GeometryUtility::TransformBounds(*transform(), mesh->bounds);
}

}  // namespace engine
