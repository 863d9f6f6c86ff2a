#include "engine/render/sprite_renderer.h"

#include "engine/render/geometry_utility.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
    return GeometryUtility::TransformBounds(*transform(), Bounds(Vector3(0), Vector3(size_.x, size_.y, 0)));
}

}  // namespace engine
