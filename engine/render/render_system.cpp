/*
 * Tracks an application's cameras, drawn components and simulated effects. Cameras and effects are
 * held by Ref, so dead ones read as null and are swept later; drawn components are held by bare
 * pointer and must leave through RemoveDrawn before they die. Each frame the Particles hook runs
 * Advance over the simulated list.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/camera_canvas_bridge.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace engine::detail {

RenderSystem::RenderSystem() {
    Application::Current()->AddHook(FrameHook::Particles, [this] { Advance(); });
    // A bridge that is already installed is kept.
    if (!CanvasCameraBridge::Current()) CanvasCameraBridge::Install(std::make_unique<CameraCanvasBridge>());
}

RenderSystem& RenderSystem::Get() {
    if (!Application::Current()) throw Exception("no Application: cameras and particles live in one");
    return Application::Service<RenderSystem>();
}

// Unlike Get, does not throw without an Application; callers must test the result for null.
RenderSystem* RenderSystem::Find() {
    return Application::FindService<RenderSystem>();
}

void RenderSystem::AddCamera(Camera& camera) {
    // Re-adding moves a camera to the end: with A, B listed, adding A again gives B, A. The
    // removal also sweeps dead entries.
    RemoveCamera(camera);
    cameras_.emplace_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) {
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                  [&](const Ref<Camera>& r) { return !r || r.get() == &camera; }),
                   cameras_.end());
}

std::vector<Camera*> RenderSystem::Cameras() const {
    std::vector<Camera*> out;
    for (auto& r : cameras_)
        if (Camera* c = r.get()) out.push_back(c);
    return out;
}

// There is no duplicate check: a system added twice would advance twice a frame.
void RenderSystem::AddSimulated(ParticleSystem& system) {
    simulated_.push_back({Ref<Component>(&system), true});
}

void RenderSystem::AddSimulated(TrailRenderer& trail) {
    simulated_.push_back({Ref<Component>(&trail), false});
}

void RenderSystem::AddDrawn(Component& component, int& slot) {
    // A slot of 0 or more means already listed, so a repeated call changes nothing.
    if (slot >= 0) return;
    slot = static_cast<int>(drawn_.size());
    // The slot's address is stored so that Drawn can renumber it; it must stay valid while the
    // component is listed.
    drawn_.push_back({&component, &slot});
    drawnChanged_ = true;
}

void RenderSystem::RemoveDrawn(int& slot) {
    if (slot < 0 || slot >= static_cast<int>(drawn_.size())) return;
    // A hole until the next read: parked and woken objects come and go by the dozen a frame.
    drawn_[slot] = {nullptr, nullptr};
    slot = -1;
    drawnChanged_ = true;
}

const std::vector<Component*>& RenderSystem::Drawn() {
    if (!drawnChanged_) return drawnView_;
    size_t kept = 0;
    for (const DrawnEntry& e : drawn_) {
        if (!e.component) continue;
        *e.slot = static_cast<int>(kept);
        // Closes the holes in place, keeping order. With A, B, C in slots 0, 1, 2 and B removed, C
        // moves to 1 and its own slot is rewritten to 1, so a later RemoveDrawn still hits the
        // right entry.
        drawn_[kept++] = e;
    }
    drawn_.resize(kept);
    drawnView_.clear();
    for (const DrawnEntry& e : drawn_) drawnView_.push_back(e.component);
    drawnChanged_ = false;
    return drawnView_;
}

void RenderSystem::Advance() {
    std::erase_if(simulated_, [](const SimulatedEntry& e) { return !e.component; });
    // What wakes during this pass joins at the next one.
    const size_t count = simulated_.size();
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Indexed rather than iterated, since an Advance that wakes another effect may grow the vector
    // and move its storage.
    for (size_t i = 0; i < count; ++i) {
        Component* c = simulated_[i].component.get();
        // An earlier entry's Advance may have destroyed or disabled this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (simulated_[i].particles) {
            auto* ps = static_cast<ParticleSystem*>(c);
            ps->Advance(ps->main().useUnscaledTime ? unscaled : scaled);
        } else {
            static_cast<TrailRenderer*>(c)->Advance(scaled);
        }
    }
}

}  // namespace engine::detail
