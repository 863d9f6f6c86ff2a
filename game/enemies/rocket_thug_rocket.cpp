/*
 * Runs a pooled rocket from its first warning to its blast. Init resets the state, places the
 * rocket by the hero and starts Lifetime, a routine that calls Home once a frame until the
 * following ends, then shows the second warning, plays the landing effect, blasts and returns the
 * rocket to the pool. Home ends by time or once the rocket has rested on the hero long enough, and
 * timer, timeWithoutMoving and timeOfAwaitMovement carry that decision between frames.
 */
#include "game/enemies/rocket_thug_rocket.h"

#include "engine/audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

namespace {

float GameDeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

}  // namespace

void RocketThugRocket::Init(float damage, float xOffset, ITarget* owner) {
    // The object is reused from the pool, so the last flight's timers and speed must be cleared
    // before Lifetime starts.
    timer = 0;
    timeWithoutMoving = 0;
    timeOfAwaitMovement = 0;
    _velocityMP = 0;
    TakeLevel(owner);
    if (Character* h = hero.get()) {
        const engine::Vector3 p = h->Position();
        transform()->SetPosition({p.x + xOffset, 0, p.z});
    }
    _damage = damage;
    _xOffset = xOffset;
    EnterPlay();
    SetTossRange(2 * _explosionRadius);
    engine::AudioManager::PlaySound("launcher_rocket", 1);
    StartRoutine(Lifetime());
}

// Ends the following at the next Home call, since timer has reached its limit. The routine still
// plays the remaining stages, with a damage of 0.
void RocketThugRocket::OnWawePassed() {
    _damage = 0;
    timer = _firstNotificationTime;
}

// Follows the hero for one frame; false means the following is over. Without a hero the rocket
// stays put and timer alone ends it.
bool RocketThugRocket::Home(float dt) {
    if (timer >= _firstNotificationTime) return false;
    timer += dt;
    engine::Transform* t = transform();
    if (Character* h = hero.get()) {
        const engine::Vector3 goal = h->Position() + engine::Vector3(_xOffset, 0, 0);
        const engine::Vector3 d = goal - t->position();
        const float m = engine::Magnitude(d);
        // More than one frame's travel away; with _movingSpeed 4 and dt 0.02 that is a distance
        // above 0.08.
        if (m > _movingSpeed * dt) {
            if (timeWithoutMoving > 0) {
                // It rested on the hero, who moved off: a moment before it follows again.
                timeOfAwaitMovement += dt;
                if (timeOfAwaitMovement >= _timeToStartFollowing) {
                    timeWithoutMoving = 0;
                    timeOfAwaitMovement = 0;
                }
            } else {
                // Builds up from 0 to 1 over _accelerationTime: with 0.5 s and a dt of 0.1 it
                // gains 0.2 a frame. A time of 0 means full speed at once and avoids the division.
                _velocityMP =
                    _accelerationTime == 0 ? 1 : engine::MoveTowards(_velocityMP, 1, dt / _accelerationTime);
                // Full speed farther than a unit from the goal's x, slower within it.
                const float step = engine::Clamp(d.x, -1.0f, 1.0f) * _velocityMP * _movingSpeed * dt;
                t->Translate(engine::Vector3(step, 0, 0), engine::Space::World);
            }
        } else if (m > 0.01f) {
            t->SetPosition(goal);
            timeWithoutMoving = 0;
        } else {
            timeWithoutMoving += dt;
        }
    }
    if (timeWithoutMoving >= _timeWithoutMovingToStop) return false;
    // Set again each frame because the rocket may have moved.
    SetTossRange(2 * _explosionRadius);
    for (auto& root : upNotificationRoots)
        if (engine::Transform* r = root.get()) RaiseToSpan(*r);
    return true;
}

engine::Routine RocketThugRocket::Lifetime() {
    ShowFirstWarning();
    co_await engine::NextFrame();
    while (Home(GameDeltaTime())) co_await engine::NextFrame();
    ShowSecondWarning();
    co_await engine::Seconds(_secondNotificationTime);
    // Domain and landing are fixed before the effect plays, so the blast after _fxDuration hits
    // the spot the effect showed.
    const auto domain = DomainAt(transform()->position().x);
    const engine::Vector3 landing = LandingPoint(domain);
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::RocketThugLanding, landing,
                                        engine::QuaternionIdentity);
    co_await engine::Seconds(_fxDuration);
    Blast(landing, domain, false);
    ReturnToPool();
}

}  // namespace Orvik::RuntimeFlow
