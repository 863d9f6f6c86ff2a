#pragma once

// The application's cameras, particle systems and trails: camera lookups, and the phase-7 advance
// of particles and trails in the order they woke. Engine-internal.

#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Camera;
class Component;
class ParticleSystem;
class TrailRenderer;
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

    void AddSimulated(ParticleSystem& system);
    void AddSimulated(TrailRenderer& trail);

    // What the front end draws (renderers, particle systems, lights) joins in OnEnable and leaves
    // in OnDisable, which every removal runs first; `slot` is the component's own, -1 while out.
    void AddDrawn(Component& component, int& slot);
    void RemoveDrawn(int& slot);
    // Enabled and active in the hierarchy, in the order they became so. Valid until the next
    // AddDrawn or RemoveDrawn.
    const std::vector<Component*>& Drawn();

private:
    void Advance();
    struct DrawnEntry {
        Component* component;
        int* slot;
    };
    std::vector<DrawnEntry> drawn_;
    std::vector<Component*> drawnView_;
    bool drawnChanged_ = false;
    std::vector<Ref<Camera>> cameras_;
    // The kind is kept so that the pass each frame needs no type test.
    struct SimulatedEntry {
        Ref<Component> component;
        bool particles;
    };
    std::vector<SimulatedEntry> simulated_;
};

}  // namespace engine::detail
