/*
 * Moves a body by its transform along an orbit, then hands it to physics. Fly starts a coroutine
 * that calls Step once a frame, first over the rise and then without end. Step leaves the latest
 * velocity in flyVelocity, which Release reads to pick its moment and to start the fall, so the
 * flight has to keep running until Release stops it.
 */
#include "game/abilities/superpowers/ability_tornado_thrown_prop.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"

namespace Orvik::RuntimeFlow {

void AbilityTornadoSpecialObject::Fly(AbilityTornado*, engine::Vector3 center, float risingTime,
                                      FlyingBodyTrajectory data) {
    engine::Log::Info("I am " + gameObject()->name() + ", and i am flying!");
    FlyingRoutine = StartRoutine(FlyingBodyRoutine(center, risingTime, data));
}

engine::Routine AbilityTornadoSpecialObject::FlyingBodyRoutine(engine::Vector3 center, float risingTime,
                                                               FlyingBodyTrajectory data) {
    // From where it is, the orbit's radius closes in on its own over the rise.
    auto orbit = std::make_shared<FlyingBodyTrajectory>(data);
    engine::Vector3 flat = transform()->position() - center;
    flat.y = 0;
    // Height is left out of the radius: an object 8 units to the side and 3 up starts at radius 8,
    // which the tween then brings to data.radius. The tween and the coroutine share ownership of
    // the orbit, so neither can be left with a dead one.
    orbit->radius = engine::Magnitude(flat);
    engine::Tweens::To([orbit] { return orbit->radius; }, [orbit](float r) { orbit->radius = r; },
                       data.radius, risingTime, this);
    const float s = data.selfRotationSpeed;
    rotationVelocity = engine::Vector3(engine::Random::Range(-s, s), engine::Random::Range(-s, s),
                                       engine::Random::Range(-s, s));
    float timer = 0;
    while (timer < risingTime) {
        const float dt = static_cast<float>(engine::Time::deltaTime());
        timer += dt;
        // The spin grows with the rise: 0.25 s into a rise of 1 s it turns at a quarter of
        // rotationVelocity.
        const float share = risingTime > 0 ? std::min(timer / risingTime, 1.0f) : 1.0f;
        Step(*orbit, center, rotationVelocity * share, dt, risingTime > 0 ? dt / risingTime : 1);
        co_await engine::NextFrame();
    }
    while (true) {
        const float dt = static_cast<float>(engine::Time::deltaTime());
        Step(*orbit, center, rotationVelocity, dt, dt);
        co_await engine::NextFrame();
    }
}

void AbilityTornadoSpecialObject::Step(const FlyingBodyTrajectory& data, engine::Vector3 center,
                                       engine::Vector3 rotation, float delta, float heightDelta) {
    const engine::Vector3 current = transform()->position();
    const engine::Vector3 next = data.GetTrajectory(current, center, delta, heightDelta);
    // A paused frame moves nothing: the last velocity stands rather than a division by zero.
    if (delta > 0) flyVelocity = (next - current) / delta;
    transform()->SetPosition(next);
    transform()->Rotate(rotation * delta, engine::Space::Self);
}

void AbilityTornadoSpecialObject::DropBody() {
    StartRoutine(Release());
}

// The depth test uses direction, not speed: a velocity of (3, 0, 4) has a share of 0.8 and waits,
// (12, 0, 5) has about 0.38 and lets go.
engine::Routine AbilityTornadoSpecialObject::Release() {
    while (std::abs(engine::Normalize(flyVelocity).z) > kDepthShare) co_await engine::NextFrame();
    // Stopped before physics takes over, or Step would go on overwriting the position each frame.
    StopRoutine(FlyingRoutine);
    if (engine::Rigidbody* body = rigidbody.get()) {
        body->SetIsKinematic(false);
        body->SetVelocity(flyVelocity);
        body->SetAngularVelocity(rotationVelocity);
    }
    co_await engine::Seconds(kLifeAfterRelease);
    engine::Destroy(gameObject());
}

}  // namespace Orvik::RuntimeFlow
