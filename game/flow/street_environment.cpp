/*
 * Ties a pooled street chunk to its prop group, which is destroyed rather than parked with it, and
 * keeps the chunk's extent in local space so that it still fits after the chunk is moved.
 */
#include "game/flow/street_environment.h"

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/combat/interactive_group.h"
#include "game/core/utility/pool.h"
#include "game/flow/tall_object_chunk.h"

void EnvironmentPiece::Awake() {
    TallObjectPiece = GetComponent<::TallObjectPiece>();
}

InteractiveGroup* EnvironmentPiece::Group() {
    if (InteractiveGroup* cached = _group.get()) return cached;
    _group = GetComponentInChildren<InteractiveGroup>();
    return _group.get();
}

void EnvironmentPiece::SetGroup(InteractiveGroup* group) {
    _group = group;
}

void EnvironmentPiece::ReturnToPool() {
    if (InteractiveGroup* group = Group()) {
        interactiveGroupIndex = -1;
        engine::Destroy(group->gameObject());
        _group.Reset();
    }
    Pool::Instance()->Return(this);
}

engine::Bounds EnvironmentPiece::bounds() const {
    engine::Bounds world = _bounds;
    // Only the centre is converted; the size is passed on as stored. In an unrotated, unscaled
    // chunk at x 20, a local centre of 3 becomes 23.
    world.center = transform()->TransformPoint(_bounds.center);
    return world;
}

void EnvironmentPiece::RecalculateBounds() {
    bool any = false;
    engine::Bounds world;
    for (const engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
        // The first renderer's bounds replace the default value, which would otherwise be enclosed
        // as well.
        if (!any) {
            world = renderer->bounds();
            any = true;
        } else {
            world.Encapsulate(renderer->bounds());
        }
    }
    _bounds = world;
    _bounds.center = transform()->InverseTransformPoint(world.center);
}
