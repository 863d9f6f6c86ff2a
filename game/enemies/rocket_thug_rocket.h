#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/enemies/launcher_projectile.h"

namespace Orvik::RuntimeFlow {

// The rocket: its marker starts at the hero's x plus an offset and homes along the street for the
// first warning, speeding up, snapping on when close and stopping early once it has rested on the
// hero a moment; then it warns again, lands and blasts. A passed wave ends the homing at once and
// leaves the blast harmless.
class RocketThugRocket : public LauncherProjectile {
public:
    void Reflect(engine::Fields& f) {
        LauncherProjectile::Reflect(f);
        f("_accelerationTime", _accelerationTime);
        f("_explosionRadius", _explosionRadius);
        f("_movingSpeed", _movingSpeed);
        f("_timeWithoutMovingToStop", _timeWithoutMovingToStop);
        f("_timeToStartFollowing", _timeToStartFollowing);
        f("upNotificationRoots", upNotificationRoots);
    }

    // In play at the hero's x + xOffset: zone, range of two radii each side, "launcher_rocket",
    // and the flight started.
    void Init(float damage, float xOffset, ITarget* owner);
    void OnWawePassed() override;
    // The homing on the game's frame time, then the second warning, the landing and the blast in
    // scaled seconds, back to the pool.
    engine::Routine Lifetime();

    float _accelerationTime = 1;  // seconds to full speed; 0: full speed at once
    float _movingSpeed = 1;       // units per second at full speed
    float _timeWithoutMovingToStop = 0.3f;
    float _timeToStartFollowing = 0.2f;
    float timer = 0;
    float timeWithoutMoving = 0;
    float timeOfAwaitMovement = 0;
    std::vector<engine::Ref<engine::Transform>> upNotificationRoots;
    float _xOffset = 0;
    float _velocityMP = 0;  // 0..1; only Init resets it

private:
    // One frame of homing on the goal; false once the homing is over.
    bool Home(float dt);
};

}  // namespace Orvik::RuntimeFlow
