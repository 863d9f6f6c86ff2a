#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::FX {

// A pooled particle effect: the root of every effect template. Its main particle system reports
// its stop ("Callback" stop action), and the item then goes back to the effect pool by itself,
// faded first when `pushWithFade` is set. A caller that keeps a live item hands it back once.
class FXItem : public engine::Behaviour, public IPoolObject {
public:
    void Reflect(engine::Fields& f);

    // IPoolObject: the pool sets the template when it makes the copy.
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    // Stops the main system; the stopped callback hands the item back once its particles are gone.
    void ReturnToPool() override;

    engine::ParticleSystem* Particle() const { return _particleSystem.get(); }
    // Seconds: the longest main duration among the effect's systems (0 without any).
    float Duration();
    bool IsLooped();

    // Switches the disableOnStop objects on, undoes an earlier fade and plays the main system with
    // the systems under it.
    void Play();
    // Play after `delay` seconds of scaled time.
    void Play(float delay);
    // Waits `delay` seconds of scaled time, then calls onComplete (when set).
    engine::Routine Delay(float delay, std::function<void()> onComplete);
    // Switches the disableOnStop objects off and stops emitting; particles in the air live on.
    void Stop();
    // Stops the main system and hands the item back at once.
    void Push();
    void Push(float delay);
    void EnableEmission(bool enable);
    // Puts every system's object on that engine layer (which cameras draw it).
    void ChangeLayer(const std::string& layerName);
    // Called with the item every frame while it is live; kept across uses until replaced.
    FXItem* SetUpdate(std::function<void(FXItem*)> onUpdate);

    // The main system's stop action.
    void OnParticleSystemStopped();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Editor-set.
    engine::Ref<engine::ParticleSystem> _particleSystem;
    bool pushWithFade = false;
    float fadeTime = 0.5f;  // seconds; a slow sets its transition time here
    float simulationSpeed = 1;
    std::vector<engine::Ref<engine::GameObject>> disableOnStop;

    // Collected once when the item is made: every trail and particle system under it, itself
    // included.
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    std::vector<engine::Ref<engine::ParticleSystem>> ps;
    bool emissionEnabled = true;
    // The start alpha of each system of `ps` as made; recorded only with pushWithFade.
    std::vector<float> startAlphas;

private:
    void CollectSystems();
    void SetStartAlpha(size_t index, float alpha);

    engine::Ref<engine::GameObject> _template;
    std::function<void(FXItem*)> _onUpdate;
    engine::Tween _fade;
    bool _collected = false;
    // Played since it was last switched on: a stop reported before that is an earlier use's.
    bool _played = false;
};

}  // namespace Orvik::FX
