/*
 * Simulates particles and takes each system through its stopped, playing and paused states. Awake
 * registers the system for simulation and OnEnable for drawing; Advance then moves and ages
 * particles, emits new ones and loops or ends the run. Play, Pause, Stop and Clear act on a family
 * of systems, while simulation is per system. stopPending_ carries a stop request until the last
 * particle has gone, when Finish raises the event and runs the stop action.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"

namespace engine {

ParticleSystem::ParticleSystem() = default;

void MinMaxCurve::Reflect(Fields& f) {
    f("mode", mode);
    f("constantMin", constantMin);
    f("constantMax", constantMax);
}

void MinMaxGradient::Reflect(Fields& f) {
    f("mode", mode);
    f("colorMin", colorMin);
    f("colorMax", colorMax);
    f("gradientMin", gradientMin);
    f("gradientMax", gradientMax);
}

void ParticleSystem::MainModule::Reflect(Fields& f) {
    f("duration", duration);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("startDelay", startDelay);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("simulationSpeed", simulationSpeed);
    f("simulationSpace", simulationSpace);
    f("customSimulationSpace", customSimulationSpace);
    f("maxParticles", maxParticles);
    f("stopAction", stopAction);
    f("useUnscaledTime", useUnscaledTime);
    f("gravityModifier", gravityModifier);
}

void ParticleSystem::EmissionModule::Reflect(Fields& f) {
    f("enabled", enabled);
    f("rateOverTime", rateOverTime);
}

void ParticleSystem::ColorOverLifetimeModule::Reflect(Fields& f) {
    f("enabled", enabled);
    f("color", color);
}

void ParticleSystem::Reflect(Fields& f) {
    f("main", main_);
    f("emission", emission_);
    f("colorOverLifetime", colorOverLifetime_);
    f("randomSeed", randomSeed);
}

void ParticleSystem::OnDisable() {
    if (auto* system = detail::RenderSystem::Find()) system->RemoveDrawn(drawnSlot_);
}

void ParticleSystem::Awake() {
    detail::RenderSystem::Get().AddSimulated(*this);
}

void ParticleSystem::OnEnable() {
    detail::RenderSystem::Get().AddDrawn(*this, drawnSlot_);
    // Every activation starts a fresh run, as pooled effects expect.
    if (!main_.playOnAwake) return;
    particles_.clear();
    // Needed before Play, which skips a playing system and rewinds the clock, credit and random
    // sequence only from Stopped.
    state_ = State::Stopped;
    stopPending_ = false;
    Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (ps->state_ == State::Playing) continue;
        // Resuming from Paused skips this, so the run continues with its clock and random sequence
        // intact.
        if (ps->state_ == State::Stopped) {
            ps->time_ = 0;
            ps->emitCredit_ = 0;
            // A seed of 0 is replaced by 1, here and in Emit.
            ps->rng_ = ps->randomSeed ? ps->randomSeed : 1;
        }
        ps->state_ = State::Playing;
        ps->emitting_ = true;
        ps->stopPending_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        // Set only on leaving another state, so stopping an already stopped system doesn't finish
        // it twice. Particles left alive keep moving in Advance until they expire.
        if (ps->state_ != State::Stopped) ps->stopPending_ = true;
        ps->state_ = State::Stopped;
        ps->emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->state_ == State::Playing || !ps->particles_.empty()) return true;
    return false;
}

float ParticleSystem::NextRandom() {
    // A small LCG of the system's own: the same seed gives the same run on every machine.
    rng_ = rng_ * 1664525u + 1013904223u;
    // Uses the top 24 bits, which a float holds exactly, so the result is at least 0 and below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped before a random number is drawn, so the sequence
    // doesn't move on.
    if (static_cast<int>(particles_.size()) >= main_.maxParticles) return;
    Particle p;
    // One draw serves lifetime, size, colour and speed, so they vary together: 0.25 gives size 1.5
    // from 1..3 and speed 5 from 4..8.
    p.random = NextRandom();
    p.startLifetime = std::max(main_.startLifetime.Evaluate(p.random), 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = main_.startSize.Evaluate(p.random);
    p.startColor = main_.startColor.Evaluate(0.0f, p.random);
    const float speed = main_.startSpeed.Evaluate(p.random);
    const Transform* t = transform();
    const Transform* custom = main_.customSimulationSpace.get();
    // Position and velocity are stored in the chosen simulation space, so whoever reads them must
    // know which one applies.
    switch (main_.simulationSpace) {
        case ParticleSystemSimulationSpace::World:
            p.position = t->position();
            p.velocity = t->forward() * speed;
            break;
        case ParticleSystemSimulationSpace::Custom:
            if (custom) {
                p.position = custom->InverseTransformPoint(t->position());
                p.velocity = custom->InverseTransformDirection(t->forward()) * speed;
                break;
            }
            // Without a custom transform the particle is treated as Local: it starts at the origin
            // and moves along +z.
            [[fallthrough]];
        case ParticleSystemSimulationSpace::Local:
            p.position = Vector3(0);
            p.velocity = Vector3(0, 0, speed);
            break;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    // Restarts the sequence only for an idle, empty system, so a burst repeats exactly; later
    // bursts over live particles continue it.
    if (particles_.empty() && state_ == State::Stopped) rng_ = randomSeed ? randomSeed : 1;
    for (int i = 0; i < count; ++i) EmitOne();
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime_.enabled) return p.startColor;
    // Runs from 0 at birth to 1 at death: lifetime 2 with 0.5 left gives 0.75. A zero lifetime
    // counts as fully aged, which avoids dividing by zero.
    const float age = p.startLifetime > 0 ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
    return p.startColor * colorOverLifetime_.color.Evaluate(age, p.random);
}

void ParticleSystem::Advance(float deltaTime) {
    if (state_ == State::Paused) return;
    // Most systems of a level are stopped and empty most of the time.
    if (state_ == State::Stopped && !stopPending_ && particles_.empty()) return;
    const float dt = deltaTime * main_.simulationSpeed;
    // Written as a negation so that NaN is rejected along with zero and negative steps. A
    // simulation speed of 0 therefore freezes everything, a pending Finish included.
    if (!(dt > 0)) return;
    const Vector3 gravity =
        main_.gravityModifier != 0 ? Physics::gravity() * main_.gravityModifier : Vector3(0);
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity is updated before position, so gravity already affects this step's movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees room under maxParticles. New ones are
    // added afterwards and first age on the next step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0; }),
                     particles_.end());
    if (state_ == State::Playing) {
        const float before = time_;
        time_ += dt;
        // Evaluating at 0 gives the lower end of a range, so the delay stays the same through a
        // run; the emission rate is read the same way.
        const float delay = main_.startDelay.Evaluate(0.0f);
        if (emitting_ && emission_.enabled && time_ > delay) {
            // Counts only the part of the step after the delay: going from 0.4 to 0.6 with a delay
            // of 0.5 gives 0.1.
            const float active = time_ - std::max(before, delay);
            emitCredit_ += static_cast<double>(emission_.rateOverTime.Evaluate(0.0f)) * active;
            // Whole particles are emitted and the fraction carries over: rate 10 for 0.25 gives
            // 2.5, so 2 now and 0.5 kept. Without the carry, low rates at short steps would emit
            // nothing.
            const int n = static_cast<int>(std::floor(emitCredit_));
            emitCredit_ -= n;
            for (int i = 0; i < n; ++i) EmitOne();
        }
        if (time_ >= main_.duration + delay) {
            if (main_.loop) {
                // Wraps to just after the delay, so the delay applies once and not per loop: delay
                // 1, duration 5 and time 6.2 give 1.2. The lower limit on duration keeps fmod from
                // dividing by zero.
                time_ = delay + std::fmod(time_ - delay, std::max(main_.duration, 1e-4f));
            } else {
                emitting_ = false;
                // A finished run stops once its particles are gone.
                if (particles_.empty()) {
                    state_ = State::Stopped;
                    stopPending_ = true;
                }
            }
        }
    }
    // Tested last, so a stop can finish in the same step that removes the final particle.
    if (state_ == State::Stopped && stopPending_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    // Cleared before listeners run, so one that plays and stops the system again can request
    // another finish.
    stopPending_ = false;
    // A listener may destroy this system; the reference then tests false and no member is touched
    // afterwards.
    const Ref<ParticleSystem> self(this);
    stopped.Invoke();
    if (!self) return;
    switch (main_.stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            Destroy(gameObject());
            break;
        case ParticleSystemStopAction::Callback: {
            // Targets are collected first because a callback may add or remove components, which
            // would upset a loop over the live list. Those destroyed meanwhile are skipped through
            // their references.
            std::vector<Ref<Behaviour>> targets;
            for (auto& c : gameObject()->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
            for (auto& ref : targets)
                if (Behaviour* b = ref.get(); b && Methods::Has(*b, "OnParticleSystemStopped"))
                    Guard(b->TypeName(), [&] { Methods::Call(*b, "OnParticleSystemStopped"); });
            break;
        }
    }
}

}  // namespace engine
