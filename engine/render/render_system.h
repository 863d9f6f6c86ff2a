#pragma once

// The application's cameras, particle systems and trails: camera lookups, and the phase-7 advance
// of particles and trails in the order they woke. Engine-internal.

#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

namespace engine::detail {

class RenderSystem {
public:
    RenderSystem();
    static RenderSystem& Get();
    static RenderSystem* Find();

    // Cameras in the order they were enabled.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    std::vector<Camera*> Cameras() const;

    // ParticleSystem or TrailRenderer.
    void AddSimulated(Component& component);

private:
    void Advance();
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Component>> simulated_;
};

}  // namespace engine::detail
