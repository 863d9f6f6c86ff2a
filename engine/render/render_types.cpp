/*
 * Makes render classes known by name to the type registry and teaches TweenAnimation how to build
 * render tweens. RegisterRenderTypes does both; type registration runs on each call, while the
 * tween factories are guarded by a flag. Each factory later turns an animation's end value and
 * duration into a RenderTweens call.
 */
#include "engine/render/render_types.h"

#include <utility>

#include "engine/assets/types.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_tweens.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tween_animation.h"

namespace engine {

namespace {

using Kind = TweenAnimation::AnimationType;

// Factories live for the process, like the types: added once however often this runs.
void AddTweenKinds() {
    static bool added = false;
    // exchange returns the old value while setting the new one: the first call sees false and goes
    // on, later calls see true and leave.
    if (std::exchange(added, true)) return;
    TweenAnimation::AddFactory(Kind::FieldOfView, [](const TweenAnimation& a, Object& target) -> Tween {
        // A target of another class makes the cast null and yields an empty Tween rather than an
        // error.
        auto* camera = dynamic_cast<Camera*>(&target);
        return camera ? RenderTweens::FieldOfView(camera, a.endValueFloat, a.duration) : Tween();
    });
    // Fade reads endValueFloat as the final alpha: 0 over a duration of 2 fades the sprite out in
    // 2. A Material target gets an empty Tween, though RenderTweens has an overload for it.
    TweenAnimation::AddFactory(Kind::Fade, [](const TweenAnimation& a, Object& target) -> Tween {
        auto* sprite = dynamic_cast<SpriteRenderer*>(&target);
        return sprite ? RenderTweens::Fade(sprite, a.endValueFloat, a.duration) : Tween();
    });
    TweenAnimation::AddFactory(Kind::Color, [](const TweenAnimation& a, Object& target) -> Tween {
        auto* sprite = dynamic_cast<SpriteRenderer*>(&target);
        return sprite ? RenderTweens::Color(sprite, a.endValueColor, a.duration) : Tween();
    });
}

}  // namespace

void RegisterRenderTypes() {
    // The strings are the names data uses, so changing one breaks data that refers to it.
    Types::Register<Material>("Material");
    Types::Register<Camera>("Camera");
    Types::Register<Light>("Light");
    Types::Register<MeshFilter>("MeshFilter");
    Types::Register<Renderer>("Renderer");
    Types::Register<MeshRenderer>("MeshRenderer");
    Types::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    Types::Register<SpriteRenderer>("SpriteRenderer");
    Types::Register<TrailRenderer>("TrailRenderer");
    Types::Register<ParticleSystem>("ParticleSystem");
    AddTweenKinds();
}

}  // namespace engine
