/*
 * Reflects the sprite's fields after the base renderer's and derives its world box from size and
 * transform.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/assets/fields.h"
#include "engine/render/geometry_utility.h"

namespace engine {

void SpriteRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("sprite", sprite_);
    f("color", color_);
    f("flipX", flipX_);
    f("flipY", flipY_);
    f("size", size_);
}

Bounds SpriteRenderer::bounds() const {
    // The local box has no depth and is centred on the origin.
    return GeometryUtility::TransformBounds(*transform(), Bounds(Vector3(0), Vector3(size_.x, size_.y, 0)));
}

}  // namespace engine
