#include "engine/render/render_types.h"

#include "engine/assets/types.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {

void RegisterRenderTypes() {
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
}

}  // namespace engine
