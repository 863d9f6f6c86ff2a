#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/min_max_curve.h"

namespace engine {

enum class ParticleSystemSimulationSpace : int { Local = 0, World = 1, Custom = 2 };
ENGINE_ENUM_NAMES(ParticleSystemSimulationSpace, Local, World, Custom)
enum class ParticleSystemStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };
ENGINE_ENUM_NAMES(ParticleSystemStopBehavior, StopEmittingAndClear, StopEmitting)
enum class ParticleSystemStopAction : int { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
ENGINE_ENUM_NAMES(ParticleSystemStopAction, None, Disable, Destroy, Callback)

// A simple deterministic particle emitter. It advances in phase 7 by scaled (or unscaled) frame
// time × simulationSpeed while its object is active: particles leave the object's position along
// its forward axis at the start speed and live their start lifetime; emission runs at
// rateOverTime while playing, for `duration` seconds unless looping. A system that stops (Stop, or
// the end of a non-looping run) becomes stopped once its last particle is gone: then `stopped`
// fires and the stop action runs (Callback calls OnParticleSystemStopped, by name, on the
// object's behaviours). "With children" covers every particle system below the object.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startDelay = 0.0f;
        MinMaxCurve startLifetime = 5.0f;
        MinMaxCurve startSpeed = 5.0f;
        MinMaxCurve startSize = 1.0f;
        MinMaxGradient startColor = Color::white;
        float simulationSpeed = 1.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        Ref<Transform> customSimulationSpace;  // Custom space; Local without one
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
        bool useUnscaledTime = false;
        float gravityModifier = 0.0f;
        void Reflect(Fields& f);
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10.0f;
        void Reflect(Fields& f);
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color = Gradient();
        void Reflect(Fields& f);
    };
    struct Particle {
        Vector3 position{0, 0, 0};  // in the simulation space
        Vector3 velocity{0, 0, 0};
        float startLifetime = 1.0f;
        float remainingLifetime = 1.0f;
        float startSize = 1.0f;
        Color startColor = Color::white;
        float random = 0.0f;  // 0..1, drawn at birth
    };

    ParticleSystem();

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    ColorOverLifetimeModule& colorOverLifetime() { return colorOverLifetime_; }
    // Seeds each run from Play on a stopped system: the same seed gives the same particles.
    uint32_t randomSeed = 1;

    // A paused system resumes; a stopped one starts a new run (its live particles stay).
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every particle.
    void Clear(bool withChildren = true);
    // Makes `count` particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Playing, or with particles left (any child too, when asked).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current run.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's colour now: its start colour through colour over lifetime.
    Color CurrentColor(const Particle& p) const;

    // Fires once each time a stopped system's last particle is gone.
    Event<> stopped;

    void Advance(float deltaTime);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f);  // main, emission, colorOverLifetime, randomSeed

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void EmitOne();
    float NextRandom();
    void Finish();

    MainModule main_;
    EmissionModule emission_;
    ColorOverLifetimeModule colorOverLifetime_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    bool stopPending_ = false;
    float time_ = 0.0f;
    double emitCredit_ = 0.0;
    uint32_t rng_ = 1;
    std::vector<Particle> particles_;
    int drawnSlot_ = -1;
};

}  // namespace engine
