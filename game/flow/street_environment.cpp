#include "game/flow/street_environment.h"

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/core/pool.h"
#include "game/flow/tall_object_chunk.h"

void EnvironmentPiece::Awake() {
    TallObjectPiece = GetComponent<::TallObjectPiece>();
}

void EnvironmentPiece::ReturnToPool() {
    if (engine::GameObject* group = Group()) {
        interactiveGroupIndex = -1;
        engine::Destroy(group);
        _group.Reset();
    }
    Pool::Instance()->Return(this);
}

engine::Bounds EnvironmentPiece::bounds() const {
    engine::Bounds world = _bounds;
    world.center = transform()->TransformPoint(_bounds.center);
    return world;
}

void EnvironmentPiece::RecalculateBounds() {
    bool any = false;
    engine::Bounds world;
    for (const engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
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
